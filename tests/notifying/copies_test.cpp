// Copies and moves of a notifying property carry the value, never the observers; assignment from
// another property notifies only the target.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/notifying.hpp"

namespace {

using property::Connection;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::StringProp;

// Copies and moves carry the value, never the observers.
TEST(NotifyingGS, CopyAndMoveConstructionCarryTheValueButNoObservers) {
    StringProp original(std::string("value"));
    Log log;
    original.onWrite(recorder<std::string>(log, "original"));

    StringProp copy(original);
    StringProp moved(std::move(copy));
    moved = std::string("new");
    EXPECT_EQ(moved.get(), "new");
    EXPECT_EQ(original.get(), "value");
    EXPECT_TRUE(log.empty());

    original = std::string("still observed");
    EXPECT_EQ(log, (Log{"original=still observed"}));
}

TEST(NotifyingGS, AssignmentFromAnotherPropertyNotifiesOnlyTheTarget) {
    IntProp source(1);
    IntProp target;
    Log log;
    const Connection sourceHandle = source.onWrite(recorder<int>(log, "source"));
    target.onWrite(recorder<int>(log, "target"));

    target = source;
    source = 2;
    target = std::move(source);
    EXPECT_EQ(target, 2);
    EXPECT_EQ(log, (Log{"target=1", "source=2", "target=2"}));
    EXPECT_TRUE(source.connected(sourceHandle));  // a moved-from property keeps its observers

    IntProp& alias = target;
    target = alias;  // a self-assignment is a write too
    EXPECT_EQ(log.back(), "target=2");
    EXPECT_EQ(log.size(), 4U);
}

}  // namespace
