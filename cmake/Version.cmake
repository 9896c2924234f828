# Reads the library's version from property/include/property/version.hpp, the one place it is
# written, into PROPERTY_VERSION_FROM_HEADER (MAJOR.MINOR.PATCH) for project(); stops if the
# header's parts and its PROPERTY_VERSION_STRING disagree.
set(version_header ${CMAKE_CURRENT_LIST_DIR}/../property/include/property/version.hpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${version_header})
file(STRINGS ${version_header} version_lines REGEX "^#define PROPERTY_VERSION_[A-Z]+ ")
set(version_parts)
foreach(part IN ITEMS MAJOR MINOR PATCH)
    if(NOT version_lines MATCHES "#define PROPERTY_VERSION_${part} ([0-9]+)")
        message(FATAL_ERROR "${version_header} does not define PROPERTY_VERSION_${part}")
    endif()
    list(APPEND version_parts ${CMAKE_MATCH_1})
endforeach()
list(JOIN version_parts "." PROPERTY_VERSION_FROM_HEADER)
if(NOT version_lines MATCHES "#define PROPERTY_VERSION_STRING \"${PROPERTY_VERSION_FROM_HEADER}\"")
    message(FATAL_ERROR "${version_header}: PROPERTY_VERSION_STRING must be "
                        "\"${PROPERTY_VERSION_FROM_HEADER}\", as its three parts say")
endif()
unset(version_header)
unset(version_lines)
unset(version_parts)
