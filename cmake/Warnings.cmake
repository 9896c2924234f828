# Warning flags for the project's own targets (demo, tests, examples, benchmarks). They are never
# put on the library target itself, so users' builds keep their own flags; the library headers are
# included as ordinary (non-system) headers here, so what they trigger is seen.
add_library(property_warnings INTERFACE)
add_library(property::warnings ALIAS property_warnings)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(property_warnings INTERFACE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion
        -Wformat=2 -Wimplicit-fallthrough -Wunused)
    if(PROPERTY_WARNINGS_AS_ERRORS)
        target_compile_options(property_warnings INTERFACE -Werror)
    endif()
elseif(MSVC)
    target_compile_options(property_warnings INTERFACE /W4 /permissive-)
    if(PROPERTY_WARNINGS_AS_ERRORS)
        target_compile_options(property_warnings INTERFACE /WX)
    endif()
endif()
