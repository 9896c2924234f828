// Running out of memory never corrupts the observer list of a notifying property over a
// thread-safe base, whose bookkeeping is kept per thread, as for one over the default base (see
// notifying_allocation_failure_test.cpp).

#include <gtest/gtest.h>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using test_support::everyScenario;

TEST(NotifyingAllocationFailure, NeverLosesOrKeepsAWrongObserverOverAThreadSafeBase) {
    everyScenario<Property<int, NotifyingGS<int, property::AtomicGS<int>>>>();
}

}  // namespace
