# With PROPERTY_GTEST_SOURCE_DIR set (e.g. to /usr/src/googletest, from Debian's googletest
# package), GoogleTest is built from those sources with this build's compiler and flags, in place of
# the prebuilt library: needed whenever the flags change the ABI, as -stdlib=libc++ does.
set(PROPERTY_GTEST_SOURCE_DIR "" CACHE PATH
    "Build GoogleTest from the sources in this directory instead of using the installed library")

if(PROPERTY_GTEST_SOURCE_DIR)
    if(NOT EXISTS "${PROPERTY_GTEST_SOURCE_DIR}/CMakeLists.txt")
        message(FATAL_ERROR "GoogleTest sources not found in '${PROPERTY_GTEST_SOURCE_DIR}': "
                            "install them with 'apt-get install googletest'")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is built for the tests only" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(${PROPERTY_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Third-party headers: the project's warnings are not applied to them.
    foreach(gtest_target IN ITEMS gtest gtest_main gmock gmock_main)
        get_target_property(gtest_includes ${gtest_target} INTERFACE_INCLUDE_DIRECTORIES)
        set_target_properties(${gtest_target} PROPERTIES
            INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${gtest_includes}")
    endforeach()
    # find_package(GTest) first looks for a GTestConfig.cmake: this empty one makes it report the
    # targets above (GTest::gtest, GTest::gtest_main, ...) as found.
    file(WRITE ${PROJECT_BINARY_DIR}/googletest-package/GTestConfig.cmake
         "# GoogleTest is built from source in this build; its targets already exist.\n")
    set(GTest_DIR ${PROJECT_BINARY_DIR}/googletest-package CACHE PATH
        "Where GTestConfig.cmake is" FORCE)
endif()
