// Properties of std::optional order as optionals do: against another such property and against
// a std::optional, with < <= > >= and, in C++20, <=>.

#include <gtest/gtest.h>

#include <optional>
#include <vector>
#if __cplusplus > 201703L
#include <compare>
#endif

#include "property/property.hpp"

// libstdc++ 12 in C++20 cannot order any class derived from std::optional, a property of one
// included: the constraints of its operator<=>(const optional<T>&, const U&) depend on
// themselves for such a U (LWG 3566). There, property::value(p) gives the optional itself.
#if defined(__GLIBCXX__) && defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE <= 12 && \
    __cplusplus > 201703L
#define PROPERTY_TEST_OPTIONAL_DERIVED_ORDERS 0
#else
#define PROPERTY_TEST_OPTIONAL_DERIVED_ORDERS 1
#endif

namespace {

using property::Property;
using Maybe = std::optional<int>;

/// The results of `a < b`, `a <= b`, `a > b` and `a >= b`.
template <class A, class B>
std::vector<bool> order(const A& a, const B& b) {
    return {a<b, a <= b, a> b, a >= b};
}

TEST(OptionalOrdering, APropertyOfAnOptionalOrdersAsTheOptional) {
    const std::vector<Maybe> values = {Maybe(), Maybe(1), Maybe(2)};
    for (const Maybe& left : values) {
        for (const Maybe& right : values) {
            const Property<Maybe> a(left);
            const Property<Maybe> b(right);
            const auto expected = order(left, right);
#if PROPERTY_TEST_OPTIONAL_DERIVED_ORDERS
            EXPECT_EQ(order(a, b), expected);
            EXPECT_EQ(order(a, right), expected);
            EXPECT_EQ(order(left, b), expected);
#endif
            EXPECT_EQ(order(property::value(a), property::value(b)), expected);
            EXPECT_EQ(order(property::value(a), right), expected);
#if PROPERTY_TEST_OPTIONAL_DERIVED_ORDERS && defined(__cpp_lib_three_way_comparison) && \
    __cpp_lib_three_way_comparison >= 201907L
            EXPECT_EQ(a <=> b, left <=> right);
            EXPECT_EQ(a <=> right, left <=> right);
#endif
        }
    }
}

}  // namespace
