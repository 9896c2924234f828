# Compiles SOURCE (syntax only, after PREFIX_HEADER where one is given: the standard headers,
# precompiled) and checks the outcome its first line asks for:
# "// expect: nothing..." must compile cleanly; "// expect: <text>" must fail with exactly one
# error, whose message contains <text> (which holds no semicolon: CMake would split it there).
file(STRINGS ${SOURCE} first_line LIMIT_COUNT 1)
string(REGEX REPLACE "^// expect: " "" expected "${first_line}")

set(prefix)
if(PREFIX_HEADER)
    set(prefix -include ${PREFIX_HEADER})
endif()
execute_process(
    COMMAND ${COMPILER} ${FLAGS} -fsyntax-only ${prefix} -I${INCLUDE_DIR} ${SOURCE}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

if(expected MATCHES "^nothing")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the positive control does not compile:\n${output}")
    endif()
    return()
endif()

if(status EQUAL 0)
    message(FATAL_ERROR "compiled, but must fail with: ${expected}")
endif()
string(FIND "${output}" "${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "failed without the message \"${expected}\":\n${output}")
endif()
string(REGEX MATCHALL "error:" errors "${output}")
list(LENGTH errors error_count)
if(NOT error_count EQUAL 1)
    message(FATAL_ERROR "expected one error, got ${error_count}:\n${output}")
endif()
