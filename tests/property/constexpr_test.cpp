// Properties of literal types work in constant expressions: made, set, assigned and read.

#include <gtest/gtest.h>

#include "property/box.hpp"
#include "property/property.hpp"

namespace {

using property::Box;
using property::Property;

// A literal type with no operators of its own, so the tests below read its members.
struct Point {
    int x = 0;
    int y = 0;
};

constexpr int primitiveRoundTrip() {
    Property<int> p;
    p.set(3);
    const Property<int> q(4);
    // Reads p through get() and q through its conversion: 3 + 4 = 7.
    p = p.get() + q;
    return p;
}
static_assert(primitiveRoundTrip() == 7);

constexpr int boxRoundTrip() {
    Box<int> b(2);
    b.set(b.get() * 3);
    Property<Box<int>> boxed(b);
    // The box holds 2 * 3 = 6; boxed converts to int for the addition, and 7 is boxed again.
    boxed = Box<int>(boxed + 1);
    return boxed;
}
static_assert(boxRoundTrip() == 7);

constexpr int literalClassRoundTrip() {
    Property<Point> p(Point{1, 2});
    const Point returned = (p = Point{3, 4});
    // The stored x is 3 and returned.y is 4, so the new x is 7.
    p.set(Point{p.get().x + returned.y, 0});
    const Point& stored = p;
    return stored.x;
}
static_assert(literalClassRoundTrip() == 7);

constexpr bool comparesInConstantExpressions() {
    const Property<int> a(1);
    const Property<Point> p(Point{1, 2});
    return a == 1 && a < 2 && p.get().y == 2;
}
static_assert(comparesInConstantExpressions());

// Calls outside a constant expression, so the same functions also run as ordinary code.
TEST(Constexpr, TheSameOperationsWorkAtRunTime) {
    EXPECT_EQ(primitiveRoundTrip(), 7);
    EXPECT_EQ(boxRoundTrip(), 7);
    EXPECT_EQ(literalClassRoundTrip(), 7);
}

}  // namespace
