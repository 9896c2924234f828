// Running out of memory while observers of old and new values are connected, or while a property
// is muted, never corrupts the observer list either (see notifying_allocation_failure_test.cpp):
// each allocation of the scenarios of support/allocation_failure.hpp fails in turn. After every run
// a write must call exactly the connected observers, in order, and tell each observer of old and
// new values the value stored before it; and a mute whose making failed must have muted nothing.

#include <gtest/gtest.h>

#include <new>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/scoped_mute.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using property::ScopedMute;
using test_support::everyOldNewAndMuteScenario;
using test_support::injector;

TEST(OldNewAndMuteAllocationFailure, NeverLosesOrKeepsAWrongObserverForAPrimitiveValue) {
    everyOldNewAndMuteScenario<Property<int, NotifyingGS<int>>>();
}

TEST(OldNewAndMuteAllocationFailure, AMuteWhoseMakingFailedMutesNothing) {
    if constexpr (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    Property<int, NotifyingGS<int>> p;  // no observer: making the mute allocates the list
    injector = test_support::Injector{0, 0, false};
    bool threw = false;
    try {
        const ScopedMute quiet(p);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    injector = test_support::Injector{};
    EXPECT_TRUE(threw);
    int seen = 0;
    p.onWrite([&seen](const int& v) { seen = v; });
    p = 5;
    EXPECT_EQ(seen, 5);
}

}  // namespace
