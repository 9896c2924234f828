// Properties of arithmetic and enumeration types: the getter-setter holds the value, assignment
// returns the property, and conversion yields a copy, never a reference.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "property/property.hpp"
#include "support/capture.hpp"

namespace {

using property::PrimitiveGS;
using property::Property;
using test_support::streamed;

// Chosen when the assignment in the specialization below does not compile, so an unsupported
// assignment reads as false instead of stopping the build.
template <class P, class V, class = void>
struct is_assignable_from : std::false_type {};
// P is tested as an lvalue and V as the kind of expression declval gives, an rvalue for a plain
// type. std::void_t discards the assignment's result type, so any return type counts.
template <class P, class V>
struct is_assignable_from<P, V, std::void_t<decltype(std::declval<P&>() = std::declval<V>())>>
    : std::true_type {};

// There is no conversion to a reference, and no assignment from unrelated types.
static_assert(!std::is_convertible_v<Property<int>&, int&>);
// A reference would let callers change the value without going through set.
static_assert(!std::is_convertible_v<Property<double>&, double&>);
static_assert(std::is_convertible_v<Property<int>&, int>);
static_assert(std::is_convertible_v<const Property<int>&, int>);
static_assert(std::is_convertible_v<Property<double>&, double>);
static_assert(!is_assignable_from<Property<int>, std::string>::value);
static_assert(std::is_same_v<decltype(std::declval<Property<int>&>() = 1), Property<int>&>);
// The property inherits its getter-setter, and the size checks below show that it adds no storage
// of its own to the value.
static_assert(std::is_base_of_v<PrimitiveGS<int>, Property<int>>);
static_assert(sizeof(Property<int>) == sizeof(int));
static_assert(sizeof(Property<double>) == sizeof(double));

TEST(PrimitiveProperty, AssignmentReturnsThePropertyItself) {
    Property<int> a;
    Property<int> b;
    // Comparing addresses rules out a returned copy, which would hold 5 as well.
    EXPECT_EQ(&(a = 5), &a);
    // Groups from the right: b = -2 yields b itself, so a is then assigned from a property and not
    // from an int.
    a = b = -2;
    EXPECT_EQ(a.get(), -2);
    EXPECT_EQ(b.get(), -2);
    (a = 7).set(9);
    // The 7 was replaced because set acted on the object the assignment returned; on a copy, a
    // would still hold 7.
    EXPECT_EQ(a.get(), 9);
}

TEST(PrimitiveProperty, ConversionYieldsACopy) {
    Property<int> intProp;
    intProp = -2;
    int testInt = intProp;
    EXPECT_EQ(testInt, -2);
    testInt = 4;
    EXPECT_EQ(testInt, 4);
    // testInt is 4 by now while the property still prints -2, so changing the copy did not reach
    // it.
    EXPECT_EQ(streamed(intProp), "-2");
}

TEST(PrimitiveProperty, ConstructedFromAValueHoldsIt) {
    const Property<int> fromInt(3);
    EXPECT_EQ(fromInt.get(), 3);
    const Property<double> fromDouble(0.5);
    // 0.5 is exact in binary, so comparing with == is reliable.
    EXPECT_EQ(static_cast<double>(fromDouble), 0.5);
}

TEST(PrimitiveProperty, NeverSetValuesReadAsZero) {
    // A const object without an initializer compiles only if its type initializes itself, so this
    // line also checks that the value is not left indeterminate.
    const Property<int> i;
    const Property<double> d;
    EXPECT_EQ(i.get(), 0);
    EXPECT_EQ(d.get(), 0.0);
}

struct Formatting {
    double value;
    const char* text;
};

// GoogleTest calls this to describe a failing case by its expected text.
void PrintTo(const Formatting& f, std::ostream* os) {
    *os << f.text;
}

class DoubleOutput : public ::testing::TestWithParam<Formatting> {};

TEST_P(DoubleOutput, UsesTheStreamsDefaultFormatting) {
    Property<double> p;
    p.set(GetParam().value);
    EXPECT_EQ(streamed(p), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(SixSignificantDigits, DoubleOutput,
                         ::testing::Values(Formatting{3.1415927, "3.14159"},
                                           Formatting{2.0 * 3.1415927, "6.28319"},
                                           Formatting{1.0 / 3.0, "0.333333"},
                                           Formatting{-2.0, "-2"}, Formatting{1e20, "1e+20"}));

/// A user getter-setter for a primitive type: it holds the value and records every write.
class AuditedIntGS {
public:
    [[nodiscard]] int get() const { return value; }
    // Counts calls and not changes, so setting the same value again would still add one.
    void set(int v) {
        value = v;
        ++writes;
    }
    // Public so that a test can read it through the property, which inherits it.
    int writes = 0;

private:
    int value = 0;
};

TEST(PrimitiveProperty, AUserGetterSetterSeesEveryWrite) {
    // Construction from a value goes through set as well, so with the set and the assignment below
    // the count reaches 3.
    Property<int, AuditedIntGS> p(1);
    p.set(2);
    p = 3;
    EXPECT_EQ(p.writes, 3);
    EXPECT_EQ(static_cast<int>(p), 3);
    EXPECT_EQ(streamed(p), "3");
}

// Every arithmetic and enumeration type behaves as int does.
enum class Colour : std::uint8_t { red, green };
// Unscoped, so unlike Colour it also converts to int by itself; both kinds must behave alike as
// properties.
enum Plain { first, second };

template <class T>
class EveryPrimitive : public ::testing::Test {};

using Primitives =
    ::testing::Types<bool, char, signed char, unsigned char, wchar_t, char16_t, char32_t, short,
                     unsigned short, int, unsigned, long, unsigned long, long long,
                     unsigned long long, float, double, long double, Colour, Plain>;
// The trailing comma passes an empty argument for the optional name generator, which keeps
// pedantic compilers quiet about the variadic macro.
TYPED_TEST_SUITE(EveryPrimitive, Primitives, );

TYPED_TEST(EveryPrimitive, StoresConvertsAndAssignsLikeTheValue) {
    using T = TypeParam;
    // Must hold for every listed type, from a one-byte bool to long double.
    static_assert(sizeof(Property<T>) == sizeof(T));
    static_assert(!std::is_convertible_v<Property<T>&, T&>);
    static_assert(std::is_same_v<decltype(std::declval<Property<T>&>() = T{}), Property<T>&>);
    // The cast is needed because an int does not convert implicitly to an enumeration. It gives
    // true for bool, green for Colour and second for Plain, each different from T{}, so a lost
    // write would show.
    const T one = static_cast<T>(1);
    Property<T> p;
    EXPECT_EQ(p.get(), T{});
    p = one;
    // Uses the implicit conversion of a non-const property; the last check converts a const one
    // explicitly.
    const T copy = p;
    EXPECT_EQ(copy, one);
    const Property<T> made(one);
    EXPECT_EQ(static_cast<T>(made), one);
}

}  // namespace
