# Generates property/version.hpp from the version given to project() (the one place the version is
# written) and puts it on the library's include path in the build tree. Installing copies it next
# to the other public headers.
set(PROPERTY_VERSION_HEADER ${PROJECT_BINARY_DIR}/include/property/version.hpp
    CACHE INTERNAL "The generated version header")
configure_file(${CMAKE_CURRENT_LIST_DIR}/../property/version.hpp.in ${PROPERTY_VERSION_HEADER} @ONLY)
target_include_directories(property INTERFACE $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>)
