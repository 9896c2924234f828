# Thin driver over CMake. `make demo` builds and runs the demonstration; `make test` builds
# everything and runs the whole test suite. Both use the build directory below.

BUILD_DIR ?= build
CMAKE ?= cmake
CTEST ?= ctest
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
CMAKE_FLAGS ?=

# demo/ and tests/ are folders too: these targets are commands, not files.
.PHONY: all configure build demo test clean

all: build

configure:
	$(CMAKE) -S . -B $(BUILD_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS)

demo: configure
	$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS) --target property-demo
	./$(BUILD_DIR)/demo/property-demo

test: build
	$(CTEST) --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
