// Rebinding a computed property to a lambda: of the property's own closure type, or converted
// to the std::function or function pointer it holds. The new function and sources take the old
// ones' place whole, and a rebinding that fails leaves the old binding.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;

/// One lambda type for every scale: the same closure type, holding another `k`. A scale of 0
/// throws when it computes.
auto scale(int k) {
    return [k](int v) {
        if (k == 0) {
            throw std::domain_error("no scale");
        }
        return v * k;
    };
}

// Each case: the function a computed property is made with (doubling its source), and the
// lambdas it is rebound to (multiplying by ten, and throwing).

/// A lambda with a capture, which has no assignment.
struct Closure {
    static auto initial() { return scale(2); }
    static auto rebound() { return scale(10); }
    static auto failing() { return scale(0); }
};

/// A lambda owning what it captures: movable only.
struct MoveOnlyClosure {
    static auto with(int k) {
        return [k = std::make_unique<int>(k)](int v) {
            if (*k == 0) {
                throw std::domain_error("no scale");
            }
            return v * *k;
        };
    }
    static auto initial() { return with(2); }
    static auto rebound() { return with(10); }
    static auto failing() { return with(0); }
};

/// A std::function, which any lambda of its signature converts to.
struct StdFunction {
    static std::function<int(int)> initial() { return scale(2); }
    static auto rebound() {
        return [](int v) { return v * 10; };
    }
    static auto failing() {
        return [](int) -> int { throw std::domain_error("no"); };
    }
};

/// A function pointer, which a lambda without captures converts to.
struct FunctionPointer {
    static auto initial() {
        return +[](int v) { return v * 2; };
    }
    static auto rebound() { return StdFunction::rebound(); }
    static auto failing() { return StdFunction::failing(); }
};

template <class Case>
class ComputedRebindFunction : public ::testing::Test {};

using FunctionCases = ::testing::Types<Closure, MoveOnlyClosure, StdFunction, FunctionPointer>;
TYPED_TEST_SUITE(ComputedRebindFunction, FunctionCases, );

TYPED_TEST(ComputedRebindFunction, ALambdaTakesThePlaceOfTheFunctionAndSources) {
    IntProp a(1);
    IntProp b(5);
    Computed value(TypeParam::initial(), a);
    Log log;
    value.onWrite(recorder<int>(log, "value"));
    property::rebind(value, TypeParam::rebound(), b);
    EXPECT_EQ(value, 50);
    a = 7;  // no longer a source
    EXPECT_EQ(value, 50);
    b = 6;
    EXPECT_EQ(value, 60);
    EXPECT_EQ(log, (Log{"value=50", "value=60"}));
}

TYPED_TEST(ComputedRebindFunction, ALambdaThatThrowsLeavesTheOldFunctionAndSources) {
    IntProp a(1);
    IntProp b(5);
    Computed value(TypeParam::initial(), a);
    Log log;
    value.onWrite(recorder<int>(log, "value"));
    EXPECT_THROW(property::rebind(value, TypeParam::failing(), b), std::domain_error);
    EXPECT_EQ(value, 2);
    a = 3;
    EXPECT_EQ(value, 6);
    b = 9;
    EXPECT_EQ(value, 6);
    EXPECT_EQ(log, (Log{"value=6"}));
}

/// A function whose move may throw, so that rebinding assigns it; assigning one made with
/// `refused` throws.
struct Scale {
    int k;
    bool refused = false;

    Scale(int factor, bool refuse) : k(factor), refused(refuse) {}
    Scale(const Scale&) = default;
    Scale(Scale&& other) noexcept(false) : k(other.k), refused(other.refused) {}
    Scale& operator=(const Scale&) = default;
    // NOLINTNEXTLINE(bugprone-exception-escape): an assignment that throws, on purpose
    Scale& operator=(Scale&& other) noexcept(false) {
        if (other.refused) {
            throw std::runtime_error("refused");
        }
        k = other.k;
        return *this;
    }
    ~Scale() = default;

    int operator()(int v) const { return v * k; }
};

TEST(ComputedRebindFunction, AFunctionWhoseAssignmentThrowsLeavesTheOldSources) {
    IntProp a(1);
    IntProp b(5);
    Computed value(Scale(2, false), a);
    EXPECT_THROW(property::rebind(value, Scale(10, true), b), std::runtime_error);
    EXPECT_EQ(value, 2);
    a = 3;
    EXPECT_EQ(value, 6);
    b = 9;
    EXPECT_EQ(value, 6);
    property::rebind(value, Scale(10, false), b);
    EXPECT_EQ(value, 90);
}

struct Twice {
    int operator()(int v) const { return 2 * v; }
};

TEST(ComputedRebindFunction, BracesRebindADefaultConstructedFunctionToOtherSources) {
    IntProp a(1);
    IntProp b(5);
    Computed<Twice, IntProp> value(a);
    property::rebind(value, {}, b);
    EXPECT_EQ(value, 10);
}

}  // namespace
