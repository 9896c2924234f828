# Thin driver over CMake. `make demo` builds and runs the demonstration, and needs only CMake and
# a C++17 compiler: it configures without the tests. `make test` builds everything and runs the
# whole test suite; configuring says what it needs that is missing. Both use the build directory
# below.

BUILD_DIR ?= build
CMAKE ?= cmake
CTEST ?= ctest
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
CMAKE_FLAGS ?=

# `make bench` builds the benchmarks in Release in their own directory and runs them, in the
# environment a user's program has, printing each benchmark's figures as it finishes; it writes
# $(BENCH_DIR)/bench.json and, where Qt 6 is found, $(BENCH_DIR)/peers.json (the observers beside
# Qt's QProperty). `make bench-docs` runs both with g++ and clang++ and regenerates
# docs/performance.md and its chart (bench/run.sh).
BENCH_DIR ?= build-bench
BENCH_ARGS ?= --benchmark_repetitions=10 --benchmark_min_time=0.05 --benchmark_report_aggregates_only=true

# demo/, tests/ and bench/ are folders too: these targets are commands, not files.
.PHONY: all configure build demo test clean bench bench-docs

all: build

configure:
	$(CMAKE) -S . -B $(BUILD_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release \
		-DPROPERTY_BUILD_TESTS=ON $(CMAKE_FLAGS)

build: configure
	$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS)

demo:
	$(CMAKE) -S . -B $(BUILD_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release \
		-DPROPERTY_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	$(CMAKE) --build $(BUILD_DIR) --parallel $(JOBS) --target property-demo
	./$(BUILD_DIR)/demo/property-demo

test: build
	$(CTEST) --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS)

bench:
	$(CMAKE) -S . -B $(BENCH_DIR) -G "$(GENERATOR)" -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
		-DPROPERTY_BUILD_BENCHMARKS=ON -DPROPERTY_BUILD_TESTS=OFF -DPROPERTY_BUILD_DEMO=OFF \
		-DPROPERTY_BUILD_EXAMPLES=OFF $(CMAKE_FLAGS)
	$(CMAKE) --build $(BENCH_DIR) --parallel $(JOBS)
	@echo "property_bench: $$($(BENCH_DIR)/bench/property_bench --benchmark_list_tests | wc -l)" \
		"benchmarks, each printed as it finishes"
	$(abspath $(BENCH_DIR))/bench/property_bench $(BENCH_ARGS) \
		--benchmark_out=$(BENCH_DIR)/bench.json --benchmark_out_format=json
	if [ -x $(BENCH_DIR)/bench/property-bench-peers ]; then \
		echo "property-bench-peers: $$($(BENCH_DIR)/bench/property-bench-peers \
			--benchmark_list_tests | wc -l) rows, each printed as it finishes" && \
		$(abspath $(BENCH_DIR))/bench/property-bench-peers $(BENCH_ARGS) \
			--benchmark_out=$(BENCH_DIR)/peers.json --benchmark_out_format=json; \
	else echo "property-bench-peers not built: Qt 6 not found (apt-get install qt6-base-dev)"; fi

bench-docs:
	sh bench/run.sh

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR)
