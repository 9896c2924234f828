#pragma once

/// \file
/// The whole library in one include: every public header that needs only the standard library.
/// (property/fmt.hpp, which needs {fmt}, is included only where it is wanted.)
///
///     #include <property/all.hpp>

#include "property/atomic_gs.hpp"
#include "property/batch.hpp"
#include "property/box.hpp"
#include "property/computed.hpp"
#include "property/connection.hpp"
#include "property/format.hpp"
#include "property/hash.hpp"
#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/scoped_mute.hpp"
#include "property/thread_safe_gs.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"
#include "property/version.hpp"
