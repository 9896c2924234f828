// Properties compare and hash as their values do.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "property/box.hpp"
#include "property/hash.hpp"
#include "property/property.hpp"

namespace {

using property::Box;
using property::Property;

/// Every comparison of `a` with `b`, in the order == != < <= > >=.
template <class A, class B>
std::vector<bool> compareAll(const A& a, const B& b) {
    // Needs all six operators for the pair. Returning them together lets one EXPECT_EQ check the
    // lot: 1 against 2 gives {false, true, true, true, false, false}.
    return {a == b, a != b, a<b, a <= b, a> b, a >= b};
}

/// Each comparison involving properties gives exactly the results of the same comparison on the
/// plain values, whichever side the property is on.
template <class T, class Other>
void expectComparesAsValue(const T& value, const Other& other) {
    // Other may differ from T but must convert to it, because q holds other as a T, for example a
    // std::string made from a const char*.
    const Property<T> p(value);
    // The braces matter: with parentheses this would declare a function named q that takes a T.
    const Property<T> q{T(other)};
    const auto plain = compareAll(value, other);
    EXPECT_EQ(compareAll(p, other), plain);
    // The expected side is computed with the operands swapped too, since the ordering results
    // change with the order: 1 < 2 holds while 2 < 1 does not.
    EXPECT_EQ(compareAll(other, p), compareAll(other, value));
    EXPECT_EQ(compareAll(p, q), compareAll(value, T(other)));
    EXPECT_EQ(compareAll(p, T(other)), compareAll(value, T(other)));
}

TEST(Comparison, PropertiesCompareAsTheirValues) {
    // Covers equal, less, greater and an empty string on the left.
    for (const auto& [left, right] : std::vector<std::pair<std::string, std::string>>{
             {"a", "a"}, {"a", "b"}, {"b", "a"}, {"", "a"}}) {
        expectComparesAsValue(left, right);
        // The pointer belongs to a string in the vector being iterated, which lives until the loop
        // ends.
        expectComparesAsValue(left, right.c_str());
    }
    for (const auto& [left, right] : std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {-3, 2}}) {
        expectComparesAsValue(left, right);
        // Mixed types: an int property against a long long, as the built-in operators allow for
        // the plain int.
        expectComparesAsValue(left, static_cast<long long>(right));
        expectComparesAsValue(std::vector<int>{left}, std::vector<int>{right});
        // The second members are equal, so the first ones decide the result.
        expectComparesAsValue(std::make_pair(left, 0), std::make_pair(right, 0));
        // Here T is Box<int> and Other is int, so the helper also wraps the right-hand int in a
        // Box for its property.
        expectComparesAsValue(Box<int>(left), right);
    }
}

TEST(Comparison, OptionalPropertiesCompareAsOptionals) {
    const std::optional<int> empty;
    const std::optional<int> three(3);
    const Property<std::optional<int>> emptyProp;
    const Property<std::optional<int>> threeProp(three);
    // The same expression evaluated twice, with properties in actual and with plain optionals in
    // expected, so std::optional itself defines the right answer.
    struct Case {
        bool actual;
        bool expected;
    };
    // An empty optional equals another empty one and std::nullopt, but not one holding 3. The
    // cases put the property on the left, on the right and on both sides.
    for (const auto& c :
         {Case{emptyProp == empty, empty == empty}, Case{empty == emptyProp, empty == empty},
          Case{emptyProp != empty, empty != empty}, Case{emptyProp == emptyProp, empty == empty},
          Case{threeProp == emptyProp, three == empty}, Case{threeProp == 3, three == 3},
          Case{3 == threeProp, 3 == three}, Case{emptyProp == std::nullopt, empty == std::nullopt},
          Case{threeProp != three, three != three}}) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// A scoped enum does not convert to an integer implicitly, so its comparisons must be made on
// Level values.
enum class Level : std::uint8_t { low, high };

TEST(Comparison, PrimitivePropertiesCompareThroughTheirValue) {
    const Property<Level> low(Level::low);
    const Property<Level> high(Level::high);
    EXPECT_TRUE(low == Level::low);
    EXPECT_TRUE(low < high);
    EXPECT_TRUE(Level::high == high);
    const Property<double> half(0.5);
    // Compares a double property with an int; the plain expression converts the 1 to double, and
    // the property must give the same six results.
    EXPECT_EQ(compareAll(half, 1), compareAll(0.5, 1));
}

// False unless the specialisation below applies, which happens only if a == b is a valid
// expression for the two types. An invalid one drops the specialisation quietly instead of
// stopping the build.
template <class A, class B, class = void>
struct is_equality_comparable : std::false_type {};
template <class A, class B>
struct is_equality_comparable<A, B, std::void_t<decltype(std::declval<A>() == std::declval<B>())>>
    : std::true_type {};

// The same detection for operator<, kept separate so that a type with equality but no ordering can
// be told apart.
template <class A, class B, class = void>
struct is_less_comparable : std::false_type {};
template <class A, class B>
struct is_less_comparable<A, B, std::void_t<decltype(std::declval<A>() < std::declval<B>())>>
    : std::true_type {};

struct NoComparison {
    int value = 0;
};
struct EqualityOnly {
    int value = 0;
    friend bool operator==(const EqualityOnly& a, const EqualityOnly& b) {
        return a.value == b.value;
    }
};

// A property offers exactly the comparisons its value has.
static_assert(!is_equality_comparable<Property<NoComparison>, Property<NoComparison>>::value);
// A false result requires the property's operators to drop out of overload resolution. An operator
// that was declared for every type and failed only in its body would still be detected as true.
static_assert(!is_equality_comparable<Property<NoComparison>, NoComparison>::value);
static_assert(is_equality_comparable<Property<EqualityOnly>, EqualityOnly>::value);
static_assert(is_equality_comparable<EqualityOnly, Property<EqualityOnly>>::value);
static_assert(!is_less_comparable<Property<EqualityOnly>, Property<EqualityOnly>>::value);
// std::string has no comparison with int, and wrapping it must not add one.
static_assert(!is_equality_comparable<Property<std::string>, int>::value);

TEST(Comparison, AValueWithEqualityOnlyGivesItsPropertyEqualityOnly) {
    const Property<EqualityOnly> p(EqualityOnly{2});
    EXPECT_TRUE(p == EqualityOnly{2});
    EXPECT_FALSE(EqualityOnly{3} == p);
    EXPECT_TRUE(p == p);
}

// True only if std::hash<T> can be value-initialised and then called with a const T.
template <class T, class = void>
struct is_hashable : std::false_type {};
template <class T>
struct is_hashable<T, std::void_t<decltype(std::hash<T>{}(std::declval<const T&>()))>>
    : std::true_type {};

static_assert(is_hashable<Property<std::string>>::value);
static_assert(is_hashable<Property<int>>::value);
static_assert(!is_hashable<Property<NoComparison>>::value);
// A value without a hash leaves its property with a disabled std::hash, one that cannot even be
// constructed, as the standard library does for types it cannot hash.
static_assert(!std::is_default_constructible_v<std::hash<Property<NoComparison>>>);

TEST(Hash, APropertyHashesAsItsValue) {
    const Property<std::string> name(std::string("Ada"));
    const Property<int> number(42);
    // std::hash<std::string> turns the literal into a string first, so both sides hash the same
    // text.
    EXPECT_EQ(std::hash<Property<std::string>>{}(name), std::hash<std::string>{}("Ada"));
    EXPECT_EQ(std::hash<Property<int>>{}(number), std::hash<int>{}(42));
}

TEST(Hash, PropertiesWorkAsKeysOfUnorderedContainers) {
    std::unordered_set<Property<std::string>> names;
    names.insert(Property<std::string>(std::string("Ada")));
    // A separate but equal key: it must hash alike and compare equal to be rejected, which leaves
    // two names in the set.
    names.insert(Property<std::string>(std::string("Ada")));
    names.insert(Property<std::string>(std::string("Grace")));
    EXPECT_EQ(names.size(), 2U);
    EXPECT_EQ(names.count(Property<std::string>(std::string("Grace"))), 1U);

    std::unordered_map<Property<int>, std::string> byNumber;
    byNumber[Property<int>(1)] = "one";
    // A newly made key finds the entry stored above, so the text grows to "one!" instead of
    // starting a second entry.
    byNumber[Property<int>(1)] += "!";
    EXPECT_EQ(byNumber.at(Property<int>(1)), "one!");
}

}  // namespace
