# Runs PROGRAM (with arguments it must ignore) and checks that it exits with 0, writes nothing to
# standard error and writes exactly the bytes of EXPECTED to standard output.
execute_process(
    COMMAND ${PROGRAM} --ignored argument
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)

if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} exited with ${status}")
endif()
if(NOT errors STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} wrote to standard error:\n${errors}")
endif()
if(NOT actual STREQUAL expected)
    string(LENGTH "${actual}" actual_length)
    string(LENGTH "${expected}" expected_length)
    message(FATAL_ERROR "output differs from ${EXPECTED} "
        "(${actual_length} bytes, expected ${expected_length}):\n${actual}")
endif()
