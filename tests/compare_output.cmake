cmake_minimum_required(VERSION 3.20)
# Runs PROGRAM (after ARGUMENT, where one is given: the program to run of a batch of programs,
# then with arguments it must ignore) and checks that it exits with 0, writes nothing to
# standard error and writes exactly the bytes of EXPECTED to standard output. When the output
# differs, says which line differs first and shows a unified diff (the actual output is kept in
# the file it names).
execute_process(
    COMMAND ${PROGRAM} ${ARGUMENT} --ignored argument
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)

if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} exited with ${status}")
endif()
if(NOT errors STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} wrote to standard error:\n${errors}")
endif()
if(actual STREQUAL expected)
    return()
endif()

# The lines of `text` as a list; the characters that lists treat specially are kept as codes.
function(lines_of text result)
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# Line `index` (from 0) of `lines`, quoted and restored, or "(no such line)".
function(shown_line lines index result)
    list(LENGTH lines count)
    if(index LESS count)
        list(GET lines ${index} line)
        string(REPLACE "<semicolon>" ";" line "${line}")
        string(REPLACE "<open>" "[" line "${line}")
        string(REPLACE "<close>" "]" line "${line}")
        set(${result} "'${line}'" PARENT_SCOPE)
    else()
        set(${result} "(no such line)" PARENT_SCOPE)
    endif()
endfunction()

lines_of("${actual}" actual_lines)
lines_of("${expected}" expected_lines)
list(LENGTH actual_lines actual_count)
list(LENGTH expected_lines expected_count)
set(index 0)
while(index LESS actual_count AND index LESS expected_count)
    list(GET actual_lines ${index} a)
    list(GET expected_lines ${index} b)
    if(NOT a STREQUAL b)
        break()
    endif()
    math(EXPR index "${index} + 1")
endwhile()
math(EXPR line "${index} + 1")
shown_line("${actual_lines}" ${index} actual_line)
shown_line("${expected_lines}" ${index} expected_line)
get_filename_component(program_name ${PROGRAM} NAME)
if(ARGUMENT)
    set(program_name ${program_name}.${ARGUMENT})
endif()
set(actual_file ${CMAKE_CURRENT_BINARY_DIR}/${program_name}.actual.txt)
file(WRITE ${actual_file} "${actual}")
set(diff_text "")
find_program(DIFF diff)
if(DIFF)
    execute_process(COMMAND ${DIFF} -u --label expected --label actual ${EXPECTED} ${actual_file}
        OUTPUT_VARIABLE diff_text)
endif()
# Plain messages are printed as they are; a fatal error's text would be reflowed.
message("output differs from ${EXPECTED}, first at line ${line}:\n"
    "  expected: ${expected_line}\n"
    "  actual:   ${actual_line}\n"
    "(the whole output is in ${actual_file})\n${diff_text}")
message(FATAL_ERROR "output differs from ${EXPECTED}, first at line ${line}")
