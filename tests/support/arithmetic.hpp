#pragma once

// What the tests of compound assignment and increments share: a table row of getter-setters for
// `int`, a property beside a raw int, and the case every row runs (a type-parameterised suite,
// instantiated over the getter-setters that announce writes and over those that do not). As on the
// raw value, each operator makes one read and one write through the getter-setter.

#include <gtest/gtest.h>

#include <type_traits>

#include "property/property.hpp"

namespace test_support {

/// Keeps values within [-1000, 1000]; the steps below never leave that range.
struct ClampThousand {
    constexpr int operator()(int v) const { return v < -1000 ? -1000 : v > 1000 ? 1000 : v; }
};

/// One row of getter-setters for `int`: the property type and whether it announces writes.
template <class GS, bool Notifies>
struct IntCase {
    using Prop = property::Property<int, GS>;
    static constexpr bool notifies = Notifies;
};

/// A property beside a raw int holding the same value, with the count of its announcements.
template <class C>
struct Beside {
    typename C::Prop p{13};
    int raw = 13;
    int told = 0;

    Beside() {
        if constexpr (C::notifies) {
            p.onWrite([this](const int& /*v*/) { ++told; });
        }
    }

    /// Applies `step` to both and expects the same value after, the same result (the property
    /// itself where the raw expression yields the int itself), and one announcement more where
    /// the property announces.
    template <class Step>
    void expectAsOnRaw(const char* expression, Step step) {
        SCOPED_TRACE(expression);
        const int toldBefore = told;
        decltype(auto) rawResult = step(raw);
        decltype(auto) propertyResult = step(p);
        if constexpr (std::is_lvalue_reference_v<decltype(rawResult)>) {
            static_assert(std::is_same_v<decltype(propertyResult), typename C::Prop&>);
            EXPECT_EQ(&propertyResult, &p);
        } else {
            static_assert(std::is_same_v<decltype(propertyResult), int>);
            EXPECT_EQ(propertyResult, rawResult);
        }
        EXPECT_EQ(p.get(), raw);
        EXPECT_EQ(told, toldBefore + (C::notifies ? 1 : 0));
    }
};

template <class C>
class IntArithmetic : public ::testing::Test {};
TYPED_TEST_SUITE_P(IntArithmetic);

TYPED_TEST_P(IntArithmetic, EveryOperatorActsAsOnTheRawValueWithOneWrite) {
    Beside<TypeParam> b;
    // clang-format off
    b.expectAsOnRaw("x += 7", [](auto& x) -> decltype(auto) { return x += 7; });
    b.expectAsOnRaw("x -= 3", [](auto& x) -> decltype(auto) { return x -= 3; });
    b.expectAsOnRaw("x *= 6", [](auto& x) -> decltype(auto) { return x *= 6; });
    b.expectAsOnRaw("x /= 4", [](auto& x) -> decltype(auto) { return x /= 4; });
    b.expectAsOnRaw("x %= 7", [](auto& x) -> decltype(auto) { return x %= 7; });
    b.expectAsOnRaw("x |= 12", [](auto& x) -> decltype(auto) { return x |= 12; });
    b.expectAsOnRaw("x &= 10", [](auto& x) -> decltype(auto) { return x &= 10; });
    b.expectAsOnRaw("x ^= 5", [](auto& x) -> decltype(auto) { return x ^= 5; });
    b.expectAsOnRaw("x <<= 3", [](auto& x) -> decltype(auto) { return x <<= 3; });
    b.expectAsOnRaw("x >>= 2", [](auto& x) -> decltype(auto) { return x >>= 2; });
    b.expectAsOnRaw("++x", [](auto& x) -> decltype(auto) { return ++x; });
    b.expectAsOnRaw("--x", [](auto& x) -> decltype(auto) { return --x; });
    b.expectAsOnRaw("x++", [](auto& x) { return x++; });
    b.expectAsOnRaw("x--", [](auto& x) { return x--; });
    // clang-format on
}

REGISTER_TYPED_TEST_SUITE_P(IntArithmetic, EveryOperatorActsAsOnTheRawValueWithOneWrite);

}  // namespace test_support
