// Compound assignment and increments beyond the table of int getter-setters: through a transform,
// on other arithmetic types and enumerations, which operators a property has, and constexpr.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"

namespace {

using property::AtomicGS;
using property::NotifyingGS;
using property::Property;
using property::TransformGS;

/// Keeps values within [0, 100].
struct Clamp0To100 {
    constexpr int operator()(int v) const { return v < 0 ? 0 : v > 100 ? 100 : v; }
};

TEST(Arithmetic, ATransformingPropertyTransformsTheResult) {
    Property<int, TransformGS<int, Clamp0To100>> percent(95);
    percent += 10;
    EXPECT_EQ(percent.get(), 100);
    EXPECT_EQ(percent++, 100);
    EXPECT_EQ(percent.get(), 100);
    Property<int, TransformGS<int, Clamp0To100, AtomicGS<int>>> shared(3);
    shared -= 10;
    EXPECT_EQ(shared.get(), 0);
    EXPECT_EQ((--shared).get(), 0);
}

TEST(Arithmetic, OtherArithmeticTypesActAsTheirRawValues) {
    Property<unsigned char> byte(static_cast<unsigned char>(255));
    ++byte;
    EXPECT_EQ(byte.get(), 0);
    byte -= 1;
    EXPECT_EQ(byte.get(), 255);

    Property<double, AtomicGS<double>> half(0.5);
    half *= 3;
    half /= 2.0;
    EXPECT_EQ(half.get(), 0.75);
    EXPECT_EQ(half++, 0.75);
    EXPECT_EQ(half.get(), 1.75);

    Property<bool> flag;
    flag |= true;
    EXPECT_TRUE(flag.get());
    flag ^= true;
    EXPECT_FALSE(flag.get());

    Property<std::uint64_t> big(1);
    big <<= 40;
    EXPECT_EQ(big.get(), std::uint64_t{1} << 40);
}

enum class Weekday : std::uint8_t { monday, tuesday, wednesday };

/// An enumeration with increments and a compound assignment of its own.
constexpr Weekday& operator++(Weekday& d) {
    d = d == Weekday::wednesday ? Weekday::monday : static_cast<Weekday>(static_cast<int>(d) + 1);
    return d;
}
constexpr Weekday& operator+=(Weekday& d, int days) {
    for (int i = 0; i < days; ++i) {
        ++d;
    }
    return d;
}

TEST(Arithmetic, AnEnumerationPropertyUsesTheEnumerationsOwnOperators) {
    Property<Weekday, NotifyingGS<Weekday>> day(Weekday::tuesday);
    int told = 0;
    day.onWrite([&told](const Weekday& /*d*/) { ++told; });
    ++day;
    EXPECT_EQ(day.get(), Weekday::wednesday);
    EXPECT_EQ(day++, Weekday::wednesday);
    EXPECT_EQ(day.get(), Weekday::monday);
    day += 4;
    EXPECT_EQ(day.get(), Weekday::tuesday);
    EXPECT_EQ(told, 3);
}

template <class P, class = void>
struct has_increment : std::false_type {};
template <class P>
struct has_increment<P, std::void_t<decltype(++std::declval<P&>())>> : std::true_type {};

template <class P, class U, class = void>
struct has_add_assign : std::false_type {};
template <class P, class U>
struct has_add_assign<P, U, std::void_t<decltype(std::declval<P&>() += std::declval<U>())>>
    : std::true_type {};

template <class P, class U, class = void>
struct has_modulo_assign : std::false_type {};
template <class P, class U>
struct has_modulo_assign<P, U, std::void_t<decltype(std::declval<P&>() %= std::declval<U>())>>
    : std::true_type {};

// A property has exactly the operators its value has: no % on double, no ++ on bool (since
// C++17) or on an enumeration without one, and a class-type property has its value's own (made
// through the getter-setter).
static_assert(has_increment<Property<int>>::value);
static_assert(!has_increment<Property<bool>>::value);
static_assert(!has_modulo_assign<Property<double>, double>::value);
static_assert(has_increment<Property<Weekday>>::value);
enum class Plain : std::uint8_t { a, b };
static_assert(!has_increment<Property<Plain>>::value);
static_assert(!has_add_assign<Property<Plain>, int>::value);
static_assert(!has_increment<const Property<int>>::value);
static_assert(has_add_assign<Property<std::string>, const char*>::value);

TEST(Arithmetic, AClassTypePropertysCompoundAssignmentIsItsValuesMadeAsOneAnnouncedWrite) {
    Property<std::string, NotifyingGS<std::string>> text(std::string("ab"));
    int told = 0;
    text.onWrite([&told](const std::string& /*t*/) { ++told; });
    text += "c";  // std::string::operator+=, made through the getter-setter
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(told, 1);
}

// Compound assignment is constexpr where the getter-setter is.
constexpr int stepped() {
    Property<int> p(4);
    p *= 3;
    ++p;
    const int before = p--;
    return p.get() * 100 + before;
}
static_assert(stepped() == 1213);

}  // namespace
