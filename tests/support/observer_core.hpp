#pragma once

// The observer core on its own (detail::Observers, which every notifying property holds), driven
// with a plain value as a getter-setter drives it: for what the tests reach only through the
// core (muted writes that wait for their turn).

#include <gtest/gtest.h>

#include "property/detail/observers.hpp"

namespace test_support {

/// A value and its observers, written as a notifying getter-setter writes them.
template <bool PerThread>
struct Core {
    int value = 0;
    property::detail::Observers<int, PerThread> observers;

    void write(int v) {
        observers.write([&] { value = v; }, [&] { return value; }, nullptr);
    }
};

/// Both kinds of core: kept for one thread, and per thread (over a thread-safe base).
using Cores = ::testing::Types<Core<false>, Core<true>>;

}  // namespace test_support
