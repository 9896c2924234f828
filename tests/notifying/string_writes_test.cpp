// Notifying writes to a string property: every way of writing is announced to every observer in
// connection order, and an equal value to write observers only.

#include <gtest/gtest.h>

#include <string>

#include "support/notifying.hpp"
#include "support/writes.hpp"

namespace {

using test_support::checkEqualWritesReachOnlyWriteObservers;
using test_support::checkObserversSeeEachWriteInOrder;
using test_support::StringProp;
using test_support::Write;
using test_support::writeName;

class EveryStringWrite : public ::testing::TestWithParam<Write> {};

TEST_P(EveryStringWrite, IsAnnouncedToEveryObserverInConnectionOrder) {
    checkObserversSeeEachWriteInOrder<StringProp>(GetParam(), std::string("one"),
                                                  std::string("two"));
}

TEST_P(EveryStringWrite, OfAnEqualValueReachesWriteObserversButNotChangeObservers) {
    checkEqualWritesReachOnlyWriteObservers<StringProp>(GetParam(), std::string("one"),
                                                        std::string("two"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryStringWrite,
                         ::testing::Values(Write::setCopy, Write::setMove, Write::assignValue,
                                           Write::copyAssignProperty, Write::moveAssignProperty),
                         writeName);

}  // namespace
