// Muting as the observer core sees it: muted writes that wait for their turn behind an
// announcement.

#include <gtest/gtest.h>

#include "property/detail/observers.hpp"
#include "support/notifying.hpp"
#include "support/observer_core.hpp"

namespace {

using property::detail::observeWrites;
using test_support::Cores;
using test_support::Log;
using test_support::recorder;
using test_support::text;

template <class C>
class MutingTheCore : public ::testing::Test {};

TYPED_TEST_SUITE(MutingTheCore, Cores, );

// Writes made by an observer wait behind the announcement in progress; a muted one among them is
// announced to nobody, and the write after it is told the muted value as its value before.
TYPED_TEST(MutingTheCore, AMutedWriteWaitingItsTurnKeepsTheOrderAndTheValuesBefore) {
    TypeParam core;
    Log log;
    core.observers.connectWithBefore(
        [&](const int& before, const int& v) {
            log.push_back("pair:" + text(before) + "->" + text(v));
            if (v == 1) {
                core.write(2);
                core.observers.mute();
                core.write(3);
                core.observers.unmute();
                core.write(4);
            }
        },
        observeWrites);
    core.observers.connect(recorder<int>(log, "user"), observeWrites);
    core.write(1);
    EXPECT_EQ(core.value, 4);
    EXPECT_EQ(log, (Log{"pair:0->1", "user=1", "pair:1->2", "user=2", "pair:3->4", "user=4"}));
}

}  // namespace
