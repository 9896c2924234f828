// In-place edits of vectors: a push that cannot allocate leaves the vector as it was, and an
// observer may edit the property again, every value announced in order.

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

TEST(ModifyCollection, APushToAFullVectorThatCannotAllocateLeavesItAsItWas) {
    Property<Numbers, NotifyingGS<Numbers>> p(Numbers(1000, 7));  // capacity 1000: a push grows
    int told = 0;
    p.onWrite([&told](const Numbers& /*v*/) { ++told; });
    allocatorFaults.arm(0);
    EXPECT_THROW(p.modify([](Numbers& v) { v.push_back(8); }), std::bad_alloc);
    allocatorFaults.disarm();
    EXPECT_EQ(p.size(), 1000U);
    EXPECT_EQ(told, 0);
    p.modify([](Numbers& v) { v.push_back(8); });
    EXPECT_EQ(p.size(), 1001U);
    EXPECT_EQ(p.back(), 8);
    EXPECT_EQ(told, 1);
}

TEST(ModifyCollection, AnObserverMayEditThePropertyAgainAndEveryValueIsAnnouncedInOrder) {
    Property<std::vector<int>, NotifyingGS<std::vector<int>>> p;
    std::vector<std::size_t> sizes;
    p.onWrite([&](const std::vector<int>& v) {
        sizes.push_back(v.size());
        if (v.size() < 3) {
            p.modify([](std::vector<int>& w) { w.push_back(0); });
        }
    });
    p.modify([](std::vector<int>& v) { v.push_back(0); });
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 3}));
}

}  // namespace
