// Brace construction and brace assignment of a property mean what they mean for its value: a
// braced list of elements is the value's constructor from a braced list where it has one (a
// container, a string), and otherwise the value's constructor arguments, as before. Every other
// construction form keeps its meaning. Plain, notifying, validating, transforming and owned
// properties alike; the value made from the list is stored through the getter-setter.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/everyday.hpp"

namespace {

using property::NotifyingGS;
using property::OnInvalid;
using property::Owned;
using property::Property;
using property::UpperCaseGS;
using property::ValidatingGS;
using test_support::ExpressionRow;
using test_support::Ints;
using test_support::show;
using test_support::Told;

/// Lets at most two elements through.
struct AtMostTwo {
    bool operator()(const Ints& v) const noexcept { return v.size() <= 2; }
};

using Notified = NotifyingGS<Ints>;
using Checked = ValidatingGS<Ints, AtMostTwo, OnInvalid::reject>;
using Upper = UpperCaseGS<std::string>;

/// A value type without a braced-list constructor and without a default constructor.
struct Point {
    Point(int px, int py) : x(px), y(py) {}
    int x;
    int y;
};

/// An aggregate.
struct Size {
    int width = 0;
    int height = 0;
};

/// Owns properties made with braces in its member initialisers, and writes them with braces.
class Shelf {
public:
    Owned<Shelf, Ints> slots{1, 2, 3};
    Owned<Shelf, std::string, Upper> label{'a', 'b'};

    void refill() { slots = {4, 5}; }
};

std::string chars(const std::string& s) {
    std::string out;
    for (const char c : s) {
        out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(c));
    }
    return out;
}

// clang-format off
const ExpressionRow rows[] = {
    // A braced list is the value's own list.
    {"Property<std::vector<int>> v{1, 2}", "std::vector<int>", "DefaultGS", [] {
         const Property<Ints> v{1, 2};
         return show(v);
     }, show(Ints{1, 2})},
    {"Property<std::vector<int>> v{1, 2, 3}", "std::vector<int>", "DefaultGS", [] {
         const Property<Ints> v{1, 2, 3};
         return show(v);
     }, show(Ints{1, 2, 3})},
    {"Property<std::vector<int>> v = {1, 2, 3}", "std::vector<int>", "DefaultGS", [] {
         const Property<Ints> v = {1, 2, 3};
         return show(v);
     }, "{1, 2, 3}"},
    {"Property<std::vector<int>> v{5}", "std::vector<int>", "DefaultGS", [] {
         const Property<Ints> v{5};
         return show(v);
     }, show(Ints{5})},
    {"Property<std::string> s{5, 'x'}", "std::string", "DefaultGS", [] {
         const Property<std::string> s{5, 'x'};
         return chars(s);
     }, chars(std::string{5, 'x'})},
    {"Property<std::map<int, int>> m{{1, 2}, {3, 4}}", "std::map<int, int>", "DefaultGS", [] {
         const Property<std::map<int, int>> m{{1, 2}, {3, 4}};
         return std::to_string(m.size()) + " " + std::to_string(m.at(3));
     }, "2 4"},
    {"v{1, 2, 3}", "std::vector<int>", "NotifyingGS", [] {
         Property<Ints, Notified> v{1, 2, 3};
         const Told told(v);
         v = {4};
         return show(v) + " told " + std::to_string(told.count);
     }, "{4} told 1"},
    {"v{1, 2}, v{1, 2, 3}", "std::vector<int>", "ValidatingGS (at most two)", [] {
         const Property<Ints, Checked> two{1, 2};
         const Property<Ints, Checked> three{1, 2, 3};  // refused: starts empty, as from a value
         return show(two) + " " + show(three);
     }, "{1, 2} {}"},
    {"s{'a', 'b'}", "std::string", "UpperCaseGS", [] {
         const Property<std::string, Upper> s{'a', 'b'};
         return show(s);
     }, R"("AB")"},
    {"Owned members slots{1, 2, 3}, label{'a', 'b'}, then slots = {4, 5}", "std::vector<int>",
     "DefaultGS, UpperCaseGS", [] {
         Shelf shelf;
         const std::string made = show(shelf.slots) + " " + show(shelf.label);
         shelf.refill();
         return made + " " + show(shelf.slots);
     }, R"({1, 2, 3} "AB" {4, 5})"},

    // Brace assignment, as before.
    {"v = {1, 2}; v = {}", "std::vector<int>", "DefaultGS", [] {
         Property<Ints> v;
         v = {1, 2};
         const std::string two = show(v);
         v = {};
         return two + " " + show(v);
     }, "{1, 2} {}"},
    {"v = {1, 2, 3}", "std::vector<int>", "ValidatingGS (at most two)", [] {
         Property<Ints, Checked> v{1};
         v = {1, 2, 3};
         return show(v);
     }, "{1}"},

    // Every other form means what it meant.
    {"Property<std::vector<int>> v(3, 4)", "std::vector<int>", "DefaultGS", [] {
         return show(Property<Ints>(std::size_t{3}, 4));
     }, "{4, 4, 4}"},
    {"Property<std::vector<int>> v(std::in_place, 2)", "std::vector<int>", "DefaultGS", [] {
         return show(Property<Ints>(std::in_place, std::size_t{2}));
     }, "{0, 0}"},
    {"Property<std::vector<int>> v{}", "std::vector<int>", "DefaultGS", [] {
         const Property<Ints> v{};
         return show(v);
     }, "{}"},
    {"Property<std::vector<int>> w{v}, a copy", "std::vector<int>", "DefaultGS", [] {
         const Property<Ints> v{1, 2};
         Property<Ints> w{v};
         w.push_back(3);
         return show(v) + " " + show(w);
     }, "{1, 2} {1, 2, 3}"},
    {R"(Property<std::string> s{"abc"}, t{"abc", 2})", "std::string", "DefaultGS", [] {
         const Property<std::string> s{"abc"};
         const Property<std::string> t{"abc", std::size_t{2}};
         return show(s) + " " + show(t);
     }, R"("abc" "ab")"},
    {"Property<Point> p{3, 4}", "Point", "DefaultGS", [] {
         const Property<Point> p{3, 4};
         return std::to_string(p.x) + "," + std::to_string(p.y);
     }, "3,4"},
    {"Property<Size> s{Size{1, 2}}; s = {}", "Size", "DefaultGS", [] {
         Property<Size> s{Size{1, 2}};
         const std::string made = std::to_string(s.width) + "," + std::to_string(s.height);
         s = {};
         return made + " " + std::to_string(s.width) + "," + std::to_string(s.height);
     }, "1,2 0,0"},
    {"Property<int> i{5}; i = {}", "int", "PrimitiveGS", [] {
         Property<int> i{5};
         const std::string made = std::to_string(i);
         i = {};
         return made + " " + std::to_string(i);
     }, "5 0"},
};
// clang-format on

class Braces : public ::testing::TestWithParam<ExpressionRow> {};

TEST_P(Braces, MeanWhatTheyMeanForTheValue) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, Braces, ::testing::ValuesIn(rows));

}  // namespace
