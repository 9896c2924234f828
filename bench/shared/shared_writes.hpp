#pragma once

// Writes made in a shared library (bench/shared/shared_writes.cpp, built position-independent,
// as a user's library of classes with properties is), for the "write_1obs_shared" rows of
// property-bench-peers. Out of line by construction: each row's loop calls across the library's
// boundary, the raw one and the library's alike.

#include <functional>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace bench::shared {

using Notifying = property::Property<int, property::NotifyingGS<int>>;

/// What the raw row writes: a plain `int` and one callback.
struct Raw {
    int value = 0;
    std::function<void(const int&)> call;
};

/// Stores `v` and makes the one call.
void rawWrite(Raw& r, int v);

/// Writes `v` to `p` by value assignment, as `p = v` in a user's library.
void propertyWrite(Notifying& p, int v);

}  // namespace bench::shared
