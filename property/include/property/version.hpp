#pragma once

/// \file
/// The library's version. This file is where the version is written: the build reads it from
/// here for the CMake package, the pkg-config module and the Debian package.
///
///     #if PROPERTY_VERSION >= 10200  // 1.2.0 or later
///     #endif

/// The major version: changes when a release breaks code written against an earlier one.
#define PROPERTY_VERSION_MAJOR 1
/// The minor version: changes when a release adds to the library without breaking it.
#define PROPERTY_VERSION_MINOR 0
/// The patch version: changes when a release only fixes faults.
#define PROPERTY_VERSION_PATCH 0

/// The version as one number, MAJOR * 10000 + MINOR * 100 + PATCH, for comparisons in `#if`.
#define PROPERTY_VERSION \
    (PROPERTY_VERSION_MAJOR * 10000 + PROPERTY_VERSION_MINOR * 100 + PROPERTY_VERSION_PATCH)

/// The version as text, "MAJOR.MINOR.PATCH".
#define PROPERTY_VERSION_STRING "1.0.0"
