// In-place edits of collections and of a struct's fields: a push that cannot allocate leaves the
// vector as it was, a field edit is announced once, and an observer may edit again.

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "support/modify.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using test_support::allocatorFaults;
using test_support::Numbers;

// Edits vectors and a small struct through `modify` and checks both the stored value and what the
// observers heard. Observers are registered before the edit and record into local variables, which
// are compared afterwards. The cases cover a failed allocation, a compile-time edit, a change to
// one field and an observer that edits again.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& o) const noexcept { return x == o.x && y == o.y; }
};

TEST(ModifyCollection, APushToAFullVectorThatCannotAllocateLeavesItAsItWas) {
    Property<Numbers, NotifyingGS<Numbers>> p(Numbers(1000, 7));  // capacity 1000: a push grows
    int told = 0;
    p.onWrite([&told](const Numbers& /*v*/) { ++told; });
    // Armed only after the vector and the observer are set up, so that the allocation to fail is
    // the one made by the push.
    allocatorFaults.arm(0);
    EXPECT_THROW(p.modify([](Numbers& v) { v.push_back(8); }), std::bad_alloc);
    // The second push has to grow the vector too, so it needs a working allocator.
    allocatorFaults.disarm();
    EXPECT_EQ(p.size(), 1000U);
    EXPECT_EQ(told, 0);
    p.modify([](Numbers& v) { v.push_back(8); });
    EXPECT_EQ(p.size(), 1001U);
    EXPECT_EQ(p.back(), 8);
    EXPECT_EQ(told, 1);
}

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
    // The observer gets the whole struct: x keeps its 1 and only y has changed.
    EXPECT_EQ(told, (std::vector<Point>{{1, 5}}));
}

TEST(ModifyCollection, AnObserverMayEditThePropertyAgainAndEveryValueIsAnnouncedInOrder) {
    Property<std::vector<int>, NotifyingGS<std::vector<int>>> p;
    std::vector<std::size_t> sizes;
    p.onWrite([&](const std::vector<int>& v) {
        sizes.push_back(v.size());
        // Ends the chain of edits: sizes 1 and 2 each push once more, and size 3 pushes nothing.
        if (v.size() < 3) {
            p.modify([](std::vector<int>& w) { w.push_back(0); });
        }
    });
    p.modify([](std::vector<int>& v) { v.push_back(0); });
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 3}));
}

}  // namespace
