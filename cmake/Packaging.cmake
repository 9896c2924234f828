# CPack: `cpack -G DEB` in a build directory makes libproperty-dev_<version>_all.deb, holding what
# the install rules install, under /usr, with the copyright file and changelog Debian's policy
# asks for in /usr/share/doc/libproperty-dev/. The package passes lintian.
set(maintainer_default "property developers <property@example.org>")
set(PROPERTY_PACKAGE_MAINTAINER "${maintainer_default}" CACHE STRING
    "The Maintainer field of the Debian package and its changelog: 'Name <email>'")
if(PROPERTY_PACKAGE_MAINTAINER STREQUAL "the property developers")  # an older default
    set(PROPERTY_PACKAGE_MAINTAINER "${maintainer_default}" CACHE STRING
        "The Maintainer field of the Debian package and its changelog: 'Name <email>'" FORCE)
endif()
if(NOT PROPERTY_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR "PROPERTY_PACKAGE_MAINTAINER is '${PROPERTY_PACKAGE_MAINTAINER}': it must "
                        "read 'Name <email>', as the Debian package's Maintainer field must")
endif()

# Nothing installed is built, so neither `cmake --build . --target install` nor cpack (which
# builds the preinstall target) needs to build the demonstration and the tests first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME libproperty-dev)
set(CPACK_PACKAGE_VENDOR "the property developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "C++17 header-only library of property templates")
set(CPACK_PACKAGE_CONTACT "${PROPERTY_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_all")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, pkg-config")
# The summary is the first line of the package's description, this text the rest.
set(CPACK_PACKAGE_DESCRIPTION "A property::Property<T> is the value it holds: a string property
answers size() and binds to std::string&, while reads and writes made
through its own get, set and assignment pass through a replaceable
getter-setter policy.

This package holds the headers, a CMake package (find_package(property)) and a
pkg-config module (property.pc).")

# Debian's copyright file (machine-readable format) made from LICENSE, and a changelog; the
# script adds both to the tree being packaged.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
if(NOT license_text MATCHES "Copyright \\(c\\) ([^\n]+)")
    message(FATAL_ERROR "LICENSE has no 'Copyright (c) ...' line")
endif()
set(copyright_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n+" "" license_body "${license_text}")
string(REGEX REPLACE "Copyright \\(c\\) [^\n]+\n+" "" license_body "${license_body}")
string(STRIP "${license_body}" license_body)
string(REGEX REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REPLACE "\n" "\n " license_body "${license_body}")
set(debian_doc_dir ${PROJECT_BINARY_DIR}/debian-doc)
file(WRITE ${debian_doc_dir}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${PROJECT_NAME}\n"
    "\n"
    "Files: *\n"
    "Copyright: ${copyright_holder}\n"
    "License: Expat\n"
    " ${license_body}\n")
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${debian_doc_dir}/changelog
    "${CPACK_PACKAGE_NAME} (${PROJECT_VERSION}) unstable; urgency=medium\n"
    "\n"
    "  * Release ${PROJECT_VERSION}; CHANGELOG.md in the sources says what changed.\n"
    "\n"
    " -- ${PROPERTY_PACKAGE_MAINTAINER}  ${changelog_date}\n")
set(CPACK_PROPERTY_DEBIAN_DOC_DIR ${debian_doc_dir})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianDocs.cmake)

include(CPack)
