# CPack: `cpack -G DEB` in a build directory makes libproperty-dev_<version>_all.deb, holding what
# the install rules install, under /usr.
set(PROPERTY_PACKAGE_MAINTAINER "the property developers" CACHE STRING
    "The Maintainer field of the Debian package")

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
answers size() and binds to std::string&, while reads and writes made through
its own get, set and assignment pass through a replaceable getter-setter policy.

This package holds the headers, a CMake package (find_package(property)) and a
pkg-config module (property.pc).")

include(CPack)
