// An observer list that its observers leave during an announcement goes back to nothing: a
// thread-safe property's list is freed when the announcement in which its last observer ended is
// over (no other thread writes it then, since connections change only while no other thread
// uses the property), so that later writes only store.

#include <gtest/gtest.h>

#include "property/connection.hpp"
#include "support/observer_core.hpp"

namespace {

using property::Connection;
using property::detail::observeWrites;
using test_support::Cores;

template <class C>
class ListsLeftUnused : public ::testing::Test {};

TYPED_TEST_SUITE(ListsLeftUnused, Cores, );

TYPED_TEST(ListsLeftUnused, AListWhoseLastObserverEndedItselfGoesAwayByTheNextWrite) {
    TypeParam core;
    int calls = 0;
    Connection self;
    self = core.observers.connect(
        [&](const int&) {
            ++calls;
            core.observers.disconnect(self);
        },
        observeWrites);
    core.write(1);
    EXPECT_EQ(calls, 1);
    core.write(2);  // a list kept for one thread goes at the next write
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(core.observers.empty());
}

}  // namespace
