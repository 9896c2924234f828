// In-place edits of a struct's fields: a constant expression for a literal type, and announced
// once on a notifying property.

#include <gtest/gtest.h>

#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using property::NotifyingGS;
using property::Property;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& o) const noexcept { return x == o.x && y == o.y; }
};

constexpr int movedX() {
    Property<Point> p(Point{1, 2});
    p.modify([](Point& v) { v.x = 7; });
    return p.x;
}
static_assert(movedX() == 7, "an in-place edit of a literal type is a constant expression");

TEST(ModifyCollection, AFieldOfAStructIsChangedAndAnnouncedOnce) {
    Property<Point, NotifyingGS<Point>> p(Point{1, 2});
    std::vector<Point> told;
    p.onChange([&told](const Point& v) { told.push_back(v); });
    p.modify([](Point& v) { v.y = 5; });
    EXPECT_EQ(told, (std::vector<Point>{{1, 5}}));
}

}  // namespace
