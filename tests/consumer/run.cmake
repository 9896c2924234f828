# Drives one packaging check; run with cmake -P and these variables:
#   MODE            install | find_package | add_subdirectory | pkg-config | version | deb
#   BUILD_DIR       the library's build directory (installed from, packaged from)
#   SOURCE_DIR      the library's source directory
#   WORK_DIR        a scratch directory of this check's own, emptied first (install: the prefix)
#   PREFIX          the installed tree that find_package, pkg-config and version use
#   VERSION         the version the library declares
#   INCLUDEDIR, CMAKEDIR, PKGCONFIGDIR, DOCDIR   the install directories, relative to a prefix
#   GENERATOR, MAKE_PROGRAM, CXX_COMPILER, CXX_FLAGS, CXX_FLAGS_CONFIG (the build type's flags),
#   EXE_LINKER_FLAGS, BUILD_TYPE, CXX_STANDARD, CXX_STANDARD_FLAG (the compiler's option for it)
#                   how the consumers are built: like the library's own build
#   PKG_CONFIG, CPACK, DPKG_DEB   the tools
cmake_minimum_required(VERSION 3.20)

set(consumers ${CMAKE_CURRENT_LIST_DIR})
set(expected_output "property ${VERSION} \\(${VERSION}\\): ADA, 36")

# Runs a command; stops with its output if it fails. Sets run_output to what it printed.
function(run)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "'${command}' failed (${status}):\n${out}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(check_consumer_output program)
    run(${program})
    if(NOT run_output MATCHES "^${expected_output}\n$")
        message(FATAL_ERROR "${program} printed '${run_output}', expected '${expected_output}'")
    endif()
endfunction()

# The cache settings that make a consumer build like the library's own build.
set(consumer_settings
    -G "${GENERATOR}"
    "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}"
    "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(CXX_STANDARD)
    list(APPEND consumer_settings "-DCMAKE_CXX_STANDARD=${CXX_STANDARD}")
endif()

# Configures, builds and runs the CMake consumer project in `source`.
function(build_cmake_consumer source binary)
    run(${CMAKE_COMMAND} -S ${source} -B ${binary} ${consumer_settings} ${ARGN})
    run(${CMAKE_COMMAND} --build ${binary})
    check_consumer_output(${binary}/consumer)
endfunction()

# Builds and runs main.cpp with the compiler alone, using the flags pkg-config gives for the
# property.pc found in `pcdir` (and nowhere else).
function(build_pkgconfig_consumer pcdir binary)
    set(ENV{PKG_CONFIG_LIBDIR} ${pcdir})
    unset(ENV{PKG_CONFIG_PATH})
    run(${PKG_CONFIG} --modversion property)
    string(STRIP "${run_output}" modversion)
    if(NOT modversion STREQUAL VERSION)
        message(FATAL_ERROR "property.pc says version '${modversion}', expected '${VERSION}'")
    endif()
    run(${PKG_CONFIG} --libs property)
    string(STRIP "${run_output}" libs)
    if(NOT libs STREQUAL "")
        message(FATAL_ERROR "property.pc gives libraries '${libs}' to a header-only library")
    endif()
    run(${PKG_CONFIG} --cflags property)
    separate_arguments(cflags UNIX_COMMAND "${run_output}")
    separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS} ${CXX_FLAGS_CONFIG} ${EXE_LINKER_FLAGS}")
    file(MAKE_DIRECTORY ${binary})
    run(${CXX_COMPILER} ${flags} ${CXX_STANDARD_FLAG} ${cflags} ${consumers}/main.cpp
        -o ${binary}/consumer)
    check_consumer_output(${binary}/consumer)
endfunction()

# Checks that the tree installed under `prefix` holds the headers, the CMake package, the
# pkg-config module and the licence, and nothing else (but the files given after `prefix`, which
# must be there too): in particular no binary.
function(check_installed_tree prefix)
    set(allowed
        "${INCLUDEDIR}/property/([A-Za-z0-9_]+/)*[A-Za-z0-9_]+\\.hpp"
        "${CMAKEDIR}/property(Config|ConfigVersion|Targets|Targets-[a-z]+)\\.cmake"
        "${PKGCONFIGDIR}/property\\.pc"
        "${DOCDIR}/LICENSE")
    set(required
        ${INCLUDEDIR}/property/property.hpp
        ${INCLUDEDIR}/property/version.hpp
        ${CMAKEDIR}/propertyConfig.cmake
        ${CMAKEDIR}/propertyConfigVersion.cmake
        ${CMAKEDIR}/propertyTargets.cmake
        ${PKGCONFIGDIR}/property.pc
        ${ARGN})
    foreach(extra IN LISTS ARGN)
        string(REPLACE "." "\\." extra "${extra}")
        list(APPEND allowed "${extra}")
    endforeach()
    foreach(file IN LISTS required)
        if(NOT EXISTS ${prefix}/${file})
            message(FATAL_ERROR "${file} is missing from the installed tree ${prefix}")
        endif()
    endforeach()
    file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
    foreach(file IN LISTS installed)
        set(known FALSE)
        foreach(pattern IN LISTS allowed)
            if(file MATCHES "^${pattern}$")
                set(known TRUE)
            endif()
        endforeach()
        if(NOT known)
            message(FATAL_ERROR "the installed tree ${prefix} holds an unexpected file: ${file}")
        endif()
        file(READ ${prefix}/${file} magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            message(FATAL_ERROR "the installed tree ${prefix} holds a binary: ${file}")
        endif()
    endforeach()
endfunction()

if(MODE STREQUAL "install")
    file(REMOVE_RECURSE ${WORK_DIR})
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR})
    check_installed_tree(${WORK_DIR})

elseif(MODE STREQUAL "find_package")
    file(REMOVE_RECURSE ${WORK_DIR})
    build_cmake_consumer(${consumers}/find_package ${WORK_DIR} "-DCMAKE_PREFIX_PATH=${PREFIX}")

elseif(MODE STREQUAL "add_subdirectory")
    file(REMOVE_RECURSE ${WORK_DIR})
    build_cmake_consumer(${consumers}/add_subdirectory ${WORK_DIR}/build
        "-DPROPERTY_SOURCE_DIR=${SOURCE_DIR}")
    # The consumer installs nothing itself, so whatever lands in the prefix came from the library.
    run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${WORK_DIR}/prefix)
    file(GLOB_RECURSE installed ${WORK_DIR}/prefix/*)
    if(installed)
        message(FATAL_ERROR "installing a project that uses the library as a subproject "
                            "installed the library's files: ${installed}")
    endif()

elseif(MODE STREQUAL "pkg-config")
    file(REMOVE_RECURSE ${WORK_DIR})
    build_pkgconfig_consumer(${PREFIX}/${PKGCONFIGDIR} ${WORK_DIR})

elseif(MODE STREQUAL "version")
    # SameMajorVersion: any request up to the declared version with the same major number is
    # met; ARCH_INDEPENDENT: a build for another pointer size may use the package too.
    string(REPLACE "." ";" parts ${VERSION})
    list(GET parts 0 major)
    list(GET parts 1 minor)
    math(EXPR next_major "${major} + 1")
    math(EXPR next_minor "${minor} + 1")
    set(cases
        "${VERSION}|8|accepted"
        "${major}|8|accepted"
        "${major}.0|8|accepted"
        "${major}.${minor}|4|accepted"
        "${major}.${next_minor}|8|rejected"
        "${next_major}.0|8|rejected")
    if(major GREATER 0)
        math(EXPR previous_major "${major} - 1")
        list(APPEND cases "${previous_major}.0|8|rejected")
    endif()
    file(REMOVE_RECURSE ${WORK_DIR})
    set(index 0)
    foreach(case IN LISTS cases)
        string(REPLACE "|" ";" case "${case}")
        list(GET case 0 requested)
        list(GET case 1 pointer_size)
        list(GET case 2 expected)
        math(EXPR index "${index} + 1")
        execute_process(
            COMMAND ${CMAKE_COMMAND} -S ${consumers}/version_check -B ${WORK_DIR}/${index}
                "-DCMAKE_PREFIX_PATH=${PREFIX}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
                "-DREQUESTED=${requested}" "-DCONSUMER_POINTER_SIZE=${pointer_size}"
            OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
        if(status EQUAL 0 AND out MATCHES "found property ${VERSION}\n")
            set(outcome accepted)
        elseif(NOT status EQUAL 0 AND out MATCHES "property")
            set(outcome rejected)
        else()
            message(FATAL_ERROR "asking for ${requested} failed unexpectedly:\n${out}")
        endif()
        if(NOT outcome STREQUAL expected)
            message(FATAL_ERROR "asking for version ${requested} of ${VERSION} with "
                                "${pointer_size}-byte pointers was ${outcome}, expected "
                                "${expected}:\n${out}")
        endif()
    endforeach()

elseif(MODE STREQUAL "deb")
    file(REMOVE_RECURSE ${WORK_DIR})
    run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
    set(deb ${WORK_DIR}/libproperty-dev_${VERSION}_all.deb)
    if(NOT EXISTS ${deb})
        file(GLOB made ${WORK_DIR}/*.deb)
        message(FATAL_ERROR "cpack made '${made}', expected ${deb}")
    endif()

    run(${DPKG_DEB} --field ${deb} Package Version Architecture Section)
    set(fields "Package: libproperty-dev\nVersion: ${VERSION}\nArchitecture: all\n"
               "Section: libdevel\n")
    string(CONCAT fields ${fields})
    if(NOT run_output STREQUAL fields)
        message(FATAL_ERROR "the package's control fields are\n${run_output}expected\n${fields}")
    endif()
    run(${DPKG_DEB} --field ${deb} Description)
    if(NOT run_output MATCHES "^[^ \n][^\n]+\n [^\n]+")
        message(FATAL_ERROR "the package has no summary and long description:\n${run_output}")
    endif()

    run(${DPKG_DEB} -x ${deb} ${WORK_DIR}/root)
    file(GLOB top RELATIVE ${WORK_DIR}/root ${WORK_DIR}/root/*)
    if(NOT top STREQUAL "usr")
        message(FATAL_ERROR "the package installs outside /usr: ${top}")
    endif()
    # Debian's policy: a copyright file and a changelog in the package's documentation folder.
    check_installed_tree(${WORK_DIR}/root/usr
        share/doc/libproperty-dev/copyright share/doc/libproperty-dev/changelog.gz)
    build_cmake_consumer(${consumers}/find_package ${WORK_DIR}/find_package
        "-DCMAKE_PREFIX_PATH=${WORK_DIR}/root/usr")
    build_pkgconfig_consumer(${WORK_DIR}/root/usr/${PKGCONFIGDIR} ${WORK_DIR}/pkg-config)

else()
    message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()
