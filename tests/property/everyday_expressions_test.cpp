// Everyday expressions compile on properties and mean what they mean for the value: comparisons
// across getter-setters, switch, and construction from a value or its arguments, over each
// getter-setter a row names.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if __cplusplus > 201703L
#include <compare>
#endif

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "support/everyday.hpp"

namespace {

using property::AtomicGS;
using property::NotifyingGS;
using property::Property;
using property::TransformGS;
using property::UpperCaseGS;
using test_support::ExpressionRow;
using test_support::Ints;
using test_support::show;
using test_support::Told;

using Upper = UpperCaseGS<std::string>;

/// A value type without a default constructor.
struct Point {
    Point(int px, int py) : x(px), y(py) {}
    int x;
    int y;
};

/// Swaps a point's coordinates.
struct Mirror {
    // Returns a fresh point, so (3, 4) becomes (4, 3). The coordinates in the rows differ because
    // a point such as (3, 3) would look the same whether or not the transform ran.
    Point operator()(const Point& p) const { return {p.y, p.x}; }
};

// A scoped enumeration does not convert to an integer, so a switch on a property of it works only
// if the property converts to the enumeration itself.
enum class Colour : std::uint8_t { red, green, blue };

// The rows also pass properties of Point here, which relies on their implicit conversion to a
// const Point reference.
std::string show(const Point& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

/// Says which case `switch (p)` took, `p` being a property of `Value`.
template <class Value, class P>
std::string switched(P& p) {
    // The branch not taken has to be discarded at compile time: an int has no Value::red, and the
    // labels 1 and 2 do not convert to a scoped enumeration.
    if constexpr (std::is_enum_v<Value>) {
        // A switch on a class object needs an implicit conversion to exactly one integral or
        // enumeration type. No cast is written here, since that conversion is what the rows check;
        // P is deduced as const for a const property, which covers reading too.
        switch (p) {
            case Value::red:
                return "red";
            case Value::green:
                return "green";
            default:
                return "other";
        }
    } else {
        switch (p) {
            case 1:
                return "one";
            case 2:
                return "two";
            default:
                return "other";
        }
    }
}

// clang-format off
const ExpressionRow rows[] = {
    // Comparisons between properties of one value type with different getter-setters.
    {"a == b, a != b, a < b", "std::string", "DefaultGS and UpperCaseGS", [] {
         const Property<std::string> a(std::string("ABC"));
         // Stored as "ABC", so it equals a although it was given in lower case.
         const Property<std::string, Upper> b(std::string("abc"));
         const Property<std::string> c(std::string("ABD"));
         // std::to_string turns each bool into 1 or 0. With a and b both "ABC" and c "ABD", the
         // first three give 1, 0, 0 and the last three 1, 1, 1, hence "100111". The later terms
         // put the upper-casing property on either side of the operator.
         return std::to_string(a == b) + std::to_string(a != b) + std::to_string(a < b) +
                std::to_string(b < c) + std::to_string(c != b) + std::to_string(c > b);
     }, "100111"},
    {"a == b, a != b, a < b", "std::vector<int>", "DefaultGS and NotifyingGS", [] {
         const Property<Ints> a(Ints{1, 2});
         const Property<Ints, NotifyingGS<Ints>> b(Ints{1, 3});
         // {1, 2} sorts before {1, 3} at the second element: equal 0, unequal 1, less 1, then b <=
         // a is 0 and b >= a is 1.
         return std::to_string(a == b) + std::to_string(a != b) + std::to_string(a < b) +
                std::to_string(b <= a) + std::to_string(b >= a);
     }, "01101"},

    // switch on primitive properties.
    {"switch (p)", "int", "PrimitiveGS", [] {
         Property<int> p(2);
         return switched<int>(p);
     }, "two"},
    {"switch (p), p const", "int", "PrimitiveGS", [] {
         const Property<int> p(1);
         return switched<int>(p);
     }, "one"},
    {"switch (p)", "int", "NotifyingGS", [] {
         Property<int, NotifyingGS<int>> p(2);
         return switched<int>(p);
     }, "two"},
    {"switch (p)", "int", "AtomicGS", [] {
         Property<int, AtomicGS<int>> p(1);
         return switched<int>(p);
     }, "one"},
    {"switch (p)", "enum class", "PrimitiveGS", [] {
         Property<Colour> p(Colour::green);
         return switched<Colour>(p);
     }, "green"},
    {"switch (p), p const", "enum class", "NotifyingGS over AtomicGS", [] {
         // Two getter-setters are stacked, so the conversion used by the switch has to work
         // through both, and on a const property.
         const Property<Colour, NotifyingGS<Colour, AtomicGS<Colour>>> p(Colour::red);
         return switched<Colour>(p);
     }, "red"},

    // A value type without a default constructor, from a value and from its arguments.
    {"Property<Point> p(Point(3, 4))", "Point", "DefaultGS", [] {
         const Property<Point> p(Point(3, 4));
         return show(p);
     }, "3,4"},
    {"Property<Point> p(3, 4)", "Point", "DefaultGS", [] {
         // Both arguments go to Point's two-argument constructor; no Point is written at the call.
         const Property<Point> p(3, 4);
         return show(p);
     }, "3,4"},
    {"Property<Point> p(std::in_place, 3, 4)", "Point", "TransformGS", [] {
         // std::in_place marks what follows as arguments of the value's constructor. They build
         // Point(3, 4), and the transform still applies to the result, so "4,3" is read back.
         const Property<Point, TransformGS<Point, Mirror>> p(std::in_place, 3, 4);
         return show(p);
     }, "4,3"},
    {"Property<Point> p(3, 4), then p = Point(5, 6)", "Point", "NotifyingGS", [] {
         Property<Point, NotifyingGS<Point>> p(3, 4);
         // Attached after construction, so the count covers the assignment alone and ends at 1.
         const Told told(p);
         // Keeps the assignment's own result, so the row checks what the expression yields as well
         // as what the property holds afterwards.
         const Point r = (p = Point(5, 6));
         return show(p) + " returns " + show(r) + " told " + std::to_string(told.count);
     }, "5,6 returns 5,6 told 1"},
    {"Property<std::vector<int>> p(3, 7)", "std::vector<int>", "DefaultGS", [] {
         // Picks the vector's count-and-value constructor, giving three sevens. Had the arguments
         // been taken as a braced list, the result would be the two elements 3 and 7.
         return show(Property<Ints>(std::size_t{3}, 7));
     }, "{7, 7, 7}"},
    {"Property<std::vector<int>> p(std::in_place, 2)", "std::vector<int>", "DefaultGS", [] {
         // The vector's constructor from a count alone makes two value-initialized ints, which is
         // why zeros are shown.
         return show(Property<Ints>(std::in_place, std::size_t{2}));
     }, "{0, 0}"},
    {"Property<std::string> p(std::in_place, 3, 'a')", "std::string", "UpperCaseGS", [] {
         // The arguments build "aaa", which is upper-cased although no finished string was ever
         // passed in. The quotes in the expected text come from show.
         return show(Property<std::string, Upper>(std::in_place, std::size_t{3}, 'a'));
     }, R"("AAA")"},

};
// clang-format on

class EverydayExpression : public ::testing::TestWithParam<ExpressionRow> {};

// Each row creates its properties inside its own lambda, so rows share no state and can run in any
// order.
TEST_P(EverydayExpression, MeansWhatItMeansForTheValue) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, EverydayExpression, ::testing::ValuesIn(rows));

#if defined(__cpp_lib_three_way_comparison) && __cpp_lib_three_way_comparison >= 201907L
// A plain TEST may reuse the suite name, because the parameterized tests are registered under the
// prefix Rows/.
TEST(EverydayExpression, ThreeWayComparisonOfPropertiesWithDifferentGetterSettersIsTheValues) {
    const Property<std::string> a(std::string("ABC"));
    // Given in lower case and stored as "ABD", so the comparison below yields less only if it sees
    // the stored value: the raw "abd" is compared nowhere.
    const Property<std::string, Upper> b(std::string("abd"));
    EXPECT_EQ(a <=> b, std::string("ABC") <=> std::string("ABD"));
    const Property<int> one(1);
    const Property<int, AtomicGS<int>> two(2);
    EXPECT_EQ(one <=> two, 1 <=> 2);
}
#endif

}  // namespace
