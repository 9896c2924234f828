// Computed properties whose function throws, which keeps the last value and reaches the writer,
// or writes to another property, which propagates once the recomputation ends.

#include <gtest/gtest.h>

#include <stdexcept>

#include "property/computed.hpp"
#include "support/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::SumOf;

TEST(Computed, ThrowingFunctionKeepsTheLastValueAndReachesTheWriter) {
    IntProp a(1);
    IntProp b(1);
    Computed checked(
        [](int v) {
            if (v < 0) {
                throw std::domain_error("negative");
            }
            return v * 10;
        },
        a);
    SumOf other(a, b);  // computed from the same write, and unaffected by the failure
    Log log;
    checked.onWrite(recorder<int>(log, "checked"));
    other.onWrite(recorder<int>(log, "other"));
    a.onWrite(recorder<int>(log, "a"));
    EXPECT_THROW(a = -1, std::domain_error);
    EXPECT_EQ(a, -1);                          // the write is stored
    EXPECT_EQ(checked, 10);                    // its last value
    EXPECT_EQ(other, 0);                       // recomputed
    EXPECT_EQ(log, (Log{"a=-1", "other=0"}));  // and announced before the exception leaves
    a = 2;
    EXPECT_EQ(checked, 20);  // follows again
    // The computed property is made to see its function throw, not to be thrown itself.
    // NOLINTNEXTLINE(bugprone-throw-keyword-missing)
    EXPECT_THROW(Computed([](int) -> int { throw std::domain_error("at once"); }, a),
                 std::domain_error);
    a = 3;  // nothing left behind by the property that failed to be made
    EXPECT_EQ(checked, 30);
}

TEST(Computed, WritesFromAComputingFunctionPropagateOnceTheRecomputationEnds) {
    IntProp a(1);
    IntProp side(0);
    Computed watcher([](int v) { return v * 10; }, side);  // side has dependents
    Log log;
    side.onWrite(recorder<int>(log, "side"));
    watcher.onWrite(recorder<int>(log, "watcher"));
    Computed writer(
        [&side](int v) {
            side = v;
            return v;
        },
        a);
    EXPECT_EQ(watcher, 10);  // made outside any propagation: at once
    log.clear();
    a = 2;
    EXPECT_EQ(writer, 2);
    EXPECT_EQ(watcher, 20);
    EXPECT_EQ(log, (Log{"side=2", "watcher=20"}));
}

}  // namespace
