# property_add_programs(<prefix> <batch file> <source>...)
#
# Adds a program <prefix><name> for each source. Where the tests are batched
# (PROPERTY_TEST_BATCHED), the sources that may share one are compiled instead as the one program
# <prefix>batch, written to <batch file>, which runs the program its first argument names (see
# tests/batch_sources.py): small programs spent most of their build parsing and compiling the same
# headers. Sets, in the caller, <prefix>targets to the targets added and, for each source,
# <prefix><name>_program to the file to run and <prefix><name>_argument to the argument that
# selects it (empty for a program of its own).
function(property_add_programs prefix batch_file)
    set(alone ${ARGN})
    set(targets)
    if(PROPERTY_BUILD_TESTS AND PROPERTY_TEST_BATCHED)
        find_package(Python3 COMPONENTS Interpreter REQUIRED)
        set(batcher ${PROJECT_SOURCE_DIR}/tests/batch_sources.py)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN} ${batcher})
        execute_process(
            COMMAND ${Python3_EXECUTABLE} ${batcher} --programs ${batch_file} ${ARGN}
            OUTPUT_VARIABLE batched
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "could not batch the programs into ${batch_file}")
        endif()
        string(REGEX MATCHALL "alone [^\n]*" alone "${batched}")
        list(TRANSFORM alone REPLACE "^alone " "")
        if(batched MATCHES "(^|\n)batch ")
            add_executable(${prefix}batch ${batch_file})
            list(APPEND targets ${prefix}batch)
            foreach(source IN LISTS ARGN)
                if(NOT source IN_LIST alone)
                    get_filename_component(name ${source} NAME_WE)
                    set(${prefix}${name}_program $<TARGET_FILE:${prefix}batch> PARENT_SCOPE)
                    set(${prefix}${name}_argument ${name} PARENT_SCOPE)
                endif()
            endforeach()
        endif()
    endif()
    foreach(source IN LISTS alone)
        get_filename_component(name ${source} NAME_WE)
        add_executable(${prefix}${name} ${source})
        list(APPEND targets ${prefix}${name})
        set(${prefix}${name}_program $<TARGET_FILE:${prefix}${name}> PARENT_SCOPE)
        set(${prefix}${name}_argument "" PARENT_SCOPE)
    endforeach()
    set(${prefix}targets ${targets} PARENT_SCOPE)
endfunction()
