# Packaging tests: every way into the library (an installed tree through find_package or
# pkg-config, a source checkout through add_subdirectory, the Debian package) builds and runs the
# small consumer in this folder, with the same compiler and flags as this build. They carry the
# label "packaging": `ctest -L packaging` runs them alone.
# PROPERTY_TEST_PACKAGING and the tools (pkg-config, dpkg-deb) are checked in tests/CMakeLists.txt.
if(NOT PROPERTY_TEST_PACKAGING)
    return()
endif()

set(consumer_work ${CMAKE_CURRENT_BINARY_DIR}/consumer)
set(consumer_prefix ${consumer_work}/prefix)
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type_upper)
# The pkg-config consumer is compiled by hand: with this compiler's spelling of the standard.
if(CMAKE_CXX_STANDARD)
    set(consumer_standard_flag ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION})
else()
    set(consumer_standard_flag ${CMAKE_CXX17_STANDARD_COMPILE_OPTION})
endif()
set(consumer_args
    -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DPREFIX=${consumer_prefix}
    -DVERSION=${PROJECT_VERSION}
    -DINCLUDEDIR=${CMAKE_INSTALL_INCLUDEDIR}
    -DCMAKEDIR=${PROPERTY_INSTALL_CMAKEDIR}
    -DPKGCONFIGDIR=${PROPERTY_INSTALL_PKGCONFIGDIR}
    -DDOCDIR=${CMAKE_INSTALL_DOCDIR}
    -DGENERATOR=${CMAKE_GENERATOR}
    -DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
    -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
    "-DCXX_FLAGS=${CMAKE_CXX_FLAGS}"
    "-DCXX_FLAGS_CONFIG=${CMAKE_CXX_FLAGS_${build_type_upper}}"
    "-DEXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}"
    -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCXX_STANDARD=${CMAKE_CXX_STANDARD}
    -DCXX_STANDARD_FLAG=${consumer_standard_flag}
    -DPKG_CONFIG=${PROPERTY_PKG_CONFIG}
    -DCPACK=${CMAKE_CPACK_COMMAND}
    -DDPKG_DEB=${PROPERTY_DPKG_DEB})

function(add_packaging_test name mode work)
    add_test(NAME "${name}"
        COMMAND ${CMAKE_COMMAND} ${consumer_args} -DMODE=${mode} -DWORK_DIR=${work}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/consumer/run.cmake)
    set_tests_properties("${name}" PROPERTIES TIMEOUT 300 LABELS packaging ${ARGN})
endfunction()

add_packaging_test("add_subdirectory consumer builds from the source tree and gets only the library"
    add_subdirectory ${consumer_work}/add_subdirectory)

if(NOT PROPERTY_INSTALL)
    return()
endif()
add_packaging_test("install puts only headers, the CMake package and property.pc in the prefix"
    install ${consumer_prefix}
    FIXTURES_SETUP property_installed RESOURCE_LOCK property_install)
add_packaging_test("find_package consumer builds against the installed tree"
    find_package ${consumer_work}/find_package
    FIXTURES_REQUIRED property_installed)
add_packaging_test("pkg-config consumer builds with the compiler and property.pc alone"
    pkg-config ${consumer_work}/pkg-config
    FIXTURES_REQUIRED property_installed)
add_packaging_test("installed package meets requests for its major version, for any pointer size"
    version ${consumer_work}/version
    FIXTURES_REQUIRED property_installed)
add_packaging_test("Debian package holds the install tree under /usr and builds both consumers"
    deb ${consumer_work}/deb
    RESOURCE_LOCK property_install)
