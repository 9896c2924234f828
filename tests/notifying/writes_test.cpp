// Notifying writes to an int property: every way of writing is announced to every observer in
// connection order, and an equal value to write observers only; and the type facts of a notifying
// property.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "support/notifying.hpp"
#include "support/writes.hpp"

namespace {

using property::Connection;
using property::ScopedConnection;
using test_support::checkEqualWritesReachOnlyWriteObservers;
using test_support::checkObserversSeeEachWriteInOrder;
using test_support::IntProp;
using test_support::StringProp;
using test_support::Write;
using test_support::writeName;

// Copies and moves follow the value type's own traits.
static_assert(std::is_nothrow_move_constructible_v<StringProp>);
static_assert(std::is_nothrow_move_constructible_v<IntProp>);
static_assert(std::is_copy_constructible_v<StringProp> && std::is_copy_assignable_v<StringProp>);
static_assert(std::is_copy_constructible_v<Connection> && std::is_copy_assignable_v<Connection>);
static_assert(!std::is_copy_constructible_v<ScopedConnection>);
static_assert(std::is_nothrow_move_constructible_v<ScopedConnection>);

// A notifying property adds one pointer to its value, which finds both its observers and the
// computed properties that read it.
struct IntAndPointer {
    int value;
    void* word;
};
static_assert(sizeof(IntProp) == sizeof(IntAndPointer));
static_assert(sizeof(StringProp) == sizeof(std::string) + sizeof(void*));

class EveryIntWrite : public ::testing::TestWithParam<Write> {};

TEST_P(EveryIntWrite, IsAnnouncedToEveryObserverInConnectionOrder) {
    checkObserversSeeEachWriteInOrder<IntProp>(GetParam(), 7, -3);
}

TEST_P(EveryIntWrite, OfAnEqualValueReachesWriteObserversButNotChangeObservers) {
    checkEqualWritesReachOnlyWriteObservers<IntProp>(GetParam(), 1, 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryIntWrite,
                         ::testing::Values(Write::setCopy, Write::setMove, Write::assignValue,
                                           Write::copyAssignProperty, Write::moveAssignProperty),
                         writeName);

}  // namespace
