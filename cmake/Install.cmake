# Install rules: the public headers under include/property/, a relocatable CMake package
# (find_package(property CONFIG)) and a pkg-config module. The library is header-only, so nothing
# installed depends on the architecture and no binary is installed.
include(CMakePackageConfigHelpers)

# Architecture-independent files go to plain lib/ and share/, never to a multiarch or lib64
# directory; find_package searches <prefix>/lib/cmake/<name> and pkg-config <prefix>/share/pkgconfig.
set(PROPERTY_INSTALL_CMAKEDIR "lib/cmake/property" CACHE STRING
    "Where the CMake package files are installed, relative to the prefix")
set(PROPERTY_INSTALL_PKGCONFIGDIR "${CMAKE_INSTALL_DATADIR}/pkgconfig" CACHE STRING
    "Where property.pc is installed, relative to the prefix")

install(DIRECTORY ${PROJECT_SOURCE_DIR}/property/include/property
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.hpp")

install(TARGETS property EXPORT propertyTargets)
install(EXPORT propertyTargets
    NAMESPACE property::
    DESTINATION ${PROPERTY_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/propertyConfig.cmake.in
    ${PROJECT_BINARY_DIR}/propertyConfig.cmake
    INSTALL_DESTINATION ${PROPERTY_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/propertyConfigVersion.cmake
    COMPATIBILITY SameMajorVersion
    ARCH_INDEPENDENT)
install(FILES
    ${PROJECT_BINARY_DIR}/propertyConfig.cmake
    ${PROJECT_BINARY_DIR}/propertyConfigVersion.cmake
    DESTINATION ${PROPERTY_INSTALL_CMAKEDIR})

# The .pc file finds its prefix from its own location, so an installed tree can be moved (an
# unpacked .deb, a copied prefix) and still be used. Absolute directories are written as given.
if(IS_ABSOLUTE "${PROPERTY_INSTALL_PKGCONFIGDIR}")
    set(PROPERTY_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
    file(RELATIVE_PATH pc_to_prefix "/${PROPERTY_INSTALL_PKGCONFIGDIR}" "/")
    string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
    set(PROPERTY_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(PROPERTY_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
    set(PROPERTY_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/property.pc.in ${PROJECT_BINARY_DIR}/property.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/property.pc DESTINATION ${PROPERTY_INSTALL_PKGCONFIGDIR})

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
