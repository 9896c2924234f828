# The codegen check: each raw access in bench/codegen/*.cpp and the same access through a
# property compile to identical machine code with g++ and clang++ at -O2 (see check.py).
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_FOUND)
    message(FATAL_ERROR "Python 3 not found (it runs the codegen check): "
                        "install it with 'apt-get install python3'")
endif()
add_test(NAME "properties compile to the machine code of the raw access"
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check.py
        --include ${PROJECT_SOURCE_DIR}/property/include)
set_tests_properties("properties compile to the machine code of the raw access"
    PROPERTIES SKIP_RETURN_CODE 77)
