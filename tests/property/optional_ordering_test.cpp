// Properties of std::optional order as optionals do: against another such property and against
// a std::optional, with < <= > >= and, in C++20, <=>.

#include <gtest/gtest.h>

#include <optional>
#include <vector>
#if __cplusplus > 201703L
#include <compare>
#endif

#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"

namespace {

using property::Property;
using Maybe = std::optional<int>;

/// The results of `a < b`, `a <= b`, `a > b` and `a >= b`.
template <class A, class B>
std::vector<bool> order(const A& a, const B& b) {
    return {a<b, a <= b, a> b, a >= b};
}

struct Holder;

// A property of an optional, whatever its getter-setter or its owner, orders as the optional.
template <class P>
class OptionalOrdering : public ::testing::Test {};

using OrderedProperties =
    ::testing::Types<Property<Maybe>, Property<Maybe, property::NotifyingGS<Maybe>>,
                     property::Owned<Holder, Maybe>>;
TYPED_TEST_SUITE(OptionalOrdering, OrderedProperties, );

TYPED_TEST(OptionalOrdering, APropertyOfAnOptionalOrdersAsTheOptional) {
    const std::vector<Maybe> values = {Maybe(), Maybe(1), Maybe(2)};
    for (const Maybe& left : values) {
        for (const Maybe& right : values) {
            const TypeParam a(left);
            const TypeParam b(right);
            const Property<Maybe> plain(right);
            const auto expected = order(left, right);
            EXPECT_EQ(order(a, b), expected);
            EXPECT_EQ(order(a, right), expected);
            EXPECT_EQ(order(left, b), expected);
            EXPECT_EQ(order(a, plain), expected);
            EXPECT_EQ(order(property::value(a), property::value(b)), expected);
#if defined(__cpp_lib_three_way_comparison) && __cpp_lib_three_way_comparison >= 201907L
            EXPECT_EQ(a <=> b, left <=> right);
            EXPECT_EQ(a <=> right, left <=> right);
            EXPECT_EQ(left <=> b, left <=> right);
#endif
        }
    }
}

}  // namespace
