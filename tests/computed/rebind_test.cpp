// Rebinding a computed property to another function or other sources: announced like a write,
// and a function that throws changes nothing.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;

TEST(Computed, RebindTakesAnotherFunctionOrOtherSourcesAndIsAnnounced) {
    IntProp a(1);
    IntProp b(2);
    IntProp c(30);
    using Fn = std::function<int(int, int)>;
    Computed value(Fn([](int x, int y) { return x + y; }), a, b);
    Computed shown([](int v) { return v * 10; }, value);
    Log log;
    value.onWrite(recorder<int>(log, "value"));
    property::rebind(value, Fn([](int x, int y) { return x * y; }), a, c);
    EXPECT_EQ(value, 30);
    EXPECT_EQ(shown, 300);
    b = 5;  // no longer a source
    c = 4;
    EXPECT_EQ(value, 4);
    EXPECT_EQ(log, (Log{"value=30", "value=4"}));
}

TEST(Computed, RebindingWithAThrowingFunctionChangesNothing) {
    IntProp a(1);
    using Fn = std::function<int(int)>;
    Computed value(Fn([](int v) { return v; }), a);
    EXPECT_THROW(property::rebind(value, Fn([](int) -> int { throw std::runtime_error("no"); }), a),
                 std::runtime_error);
    a = 7;
    EXPECT_EQ(value, 7);  // the old binding holds
}

}  // namespace
