// Observers of old and new values of held writes (as a batch of computed properties holds them), on
// the observer core itself: told the value before the first of them, then each in turn.

#include <gtest/gtest.h>

#include "property/detail/observers.hpp"
#include "support/notifying.hpp"
#include "support/observer_core.hpp"

namespace {

using property::detail::observeWrites;
using test_support::Cores;
using test_support::Log;
using test_support::pairRecorder;

template <class C>
class OldAndNewValuesHeld : public ::testing::Test {};

TYPED_TEST_SUITE(OldAndNewValuesHeld, Cores, );

TYPED_TEST(OldAndNewValuesHeld, HeldWritesAreToldTheValueBeforeTheFirstOfThemAndThenInTurn) {
    TypeParam core;
    core.value = 1;
    Log log;
    core.observers.connectWithBefore(pairRecorder<int>(log, "pair"), observeWrites);
    core.observers.hold();
    core.write(2);
    core.write(3);
    core.observers.release();
    core.write(4);
    EXPECT_EQ(log, (Log{"pair:1->2", "pair:2->3", "pair:3->4"}));
}

}  // namespace
