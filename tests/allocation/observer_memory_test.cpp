// What a property's observers ask of the heap: the first observer of an `int` property costs one
// allocation of at most 128 bytes (the observer list, which holds its first entry inside), and the
// list's room at least doubles as observers join, so that connecting many observers makes few
// allocations. Counted by the replaced operator new of this binary.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "property/connection.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/scoped_mute.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::Connection;
using property::NotifyingGS;
using property::Property;
using test_support::injector;

/// The allocations and bytes `act` asks of the heap.
template <class Act>
std::pair<long, std::size_t> heapOf(Act act) {
    const long made = injector.made;
    const std::size_t bytes = injector.bytes;
    act();
    return {injector.made - made, injector.bytes - bytes};
}

TEST(ObserverMemory, TheFirstObserverOfAnIntCostsOneAllocationOfAtMost128Bytes) {
    if (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    Property<int, NotifyingGS<int>> p;
    int seen = 0;
    Connection c;
    // Twice: the list is freed by the write after its last observer ended, and made again.
    for (int round = 0; round < 2; ++round) {
        const auto [allocations, bytes] =
            heapOf([&] { c = p.onWrite([&seen](const int& v) { seen = v; }); });
        EXPECT_EQ(allocations, 1) << "round " << round;
        EXPECT_LE(bytes, 128U) << "round " << round;
        p = 7 + round;
        EXPECT_EQ(seen, 7 + round);
        p.disconnect(c);
        p = 0;
    }
}

TEST(ObserverMemory, ConnectingManyObserversMakesFewAllocations) {
    if (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    Property<int, NotifyingGS<int>> p;
    int calls = 0;
    std::vector<Connection> handles;
    handles.reserve(1024);
    const auto [allocations, bytes] = heapOf([&] {
        for (int i = 0; i < 1024; ++i) {
            handles.push_back(p.onWrite([&calls](const int&) { ++calls; }));
        }
    });
    static_cast<void>(bytes);
    // The list, the room for entries doubling ten times, what a long list keeps (its index,
    // growing with the room): a few dozen at most, not one per observer.
    EXPECT_LE(allocations, 32);
    p = 1;
    EXPECT_EQ(calls, 1024);
}

}  // namespace

namespace {

TEST(ObserverMemory, AnObserverEndedWhileItsListBecameMutedLeavesNoRoomTaken) {
    if (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    Property<int, NotifyingGS<int>> p;
    Connection first;
    first = p.onWrite([&](const int&) {
        p.disconnect(first);
        const property::ScopedMute mute(p);  // the list makes what muting needs
    });
    int calls = 0;
    p.onWrite([&calls](const int&) { ++calls; });
    p = 1;
    // The ended entry is gone: a new observer takes its room without an allocation.
    const auto [allocations, bytes] = heapOf([&] { p.onWrite([&calls](const int&) { ++calls; }); });
    static_cast<void>(bytes);
    EXPECT_EQ(allocations, 0);
    p = 2;
    EXPECT_EQ(calls, 3);
}

}  // namespace
