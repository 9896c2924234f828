// Computed properties as properties: what they are, how they follow their sources (directly,
// through other computed properties, while muted) and how they are observed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "property/computed.hpp"
#include "property/connection.hpp"
#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/scoped_mute.hpp"
#include "support/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using property::NotifyingGS;
using property::Property;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::StringProp;
using test_support::Sum;
using test_support::SumOf;

// Type facts: read-only, bound by address, and small.
static_assert(!std::is_copy_constructible_v<SumOf> && !std::is_move_constructible_v<SumOf>);
static_assert(!std::is_copy_assignable_v<SumOf>);  // and any other assignment: compile_fail
static_assert(std::is_convertible_v<
              SumOf&, const Property<int, property::ComputedGS<int, Sum, IntProp, IntProp>>&>);
// A computed int from two int sources: its value, its observer list, two links and two source
// pointers, with no heap allocation.
static_assert(sizeof(SumOf) <= 128);

TEST(Computed, HoldsItsFunctionOfItsSourcesAndFollowsTheirWrites) {
    IntProp width(3);
    IntProp height(4);
    Computed area([](int w, int h) { return w * h; }, width, height);
    EXPECT_EQ(area, 12);
    width = 5;
    EXPECT_EQ(area.get(), 20);
    height.set(2);
    const int read = area;
    EXPECT_EQ(read, 10);
}

TEST(Computed, IsItsValueForClassTypesAndMixesSourceTypes) {
    StringProp name("Ada");
    IntProp times(2);
    Computed repeated(
        [](const std::string& n, int k) {
            std::string out;
            for (int i = 0; i < k; ++i) {
                out += n;
            }
            return out;
        },
        name, times);
    EXPECT_EQ(repeated.size(), 6U);
    const std::string& bound = repeated;
    EXPECT_EQ(bound, "AdaAda");
    name = std::string("Bo");
    EXPECT_EQ(bound, "BoBo");  // the same storage, recomputed in place
    std::ostringstream printed;
    printed << repeated;
    EXPECT_EQ(printed.str(), "BoBo");
    EXPECT_TRUE(repeated == std::string("BoBo"));
    EXPECT_TRUE(repeated < std::string("C"));
    EXPECT_EQ(std::hash<decltype(repeated)>{}(repeated), std::hash<std::string>{}("BoBo"));
}

TEST(Computed, DefaultConstructedFunctionsSuitClassMembers) {
    struct Rect {
        IntProp w{2};
        IntProp h{3};
        SumOf half{w, h};  // declared after its sources, so they exist first
    } r;
    EXPECT_EQ(r.half, 5);
    r.w = 10;
    EXPECT_EQ(r.half, 13);
}

TEST(Computed, IsObservedOnWriteAndOnChangeLikeANotifyingProperty) {
    IntProp a(1);
    IntProp b(1);
    SumOf sum(a, b);
    Log log;
    sum.onWrite(recorder<int>(log, "write"));
    sum.onChange(recorder<int>(log, "change"));
    {
        property::ScopedConnection scoped = sum.scopedOnChange(recorder<int>(log, "scoped"));
        a = 2;  // 3: changed
    }
    a = 2;  // recomputed to 3 again: a write that changed nothing
    b = 3;
    EXPECT_EQ(log, (Log{"write=3", "change=3", "scoped=3", "write=3", "write=5", "change=5"}));
}

TEST(Computed, ChainsThroughOtherComputedProperties) {
    IntProp a(1);
    IntProp b(2);
    SumOf ab(a, b);
    Computed twice([](int s) { return 2 * s; }, ab);
    Computed label([](int t, const std::string& unit) { return std::to_string(t) + unit; }, twice,
                   *std::make_unique<StringProp>(" cm"));
    // The unit's property is gone already: label keeps its value and stops updating.
    EXPECT_EQ(label, std::string("6 cm"));
    a = 4;
    EXPECT_EQ(twice, 12);
    EXPECT_EQ(label, std::string("6 cm"));
}

TEST(Computed, OwnedNotifyingPropertiesAreSources) {
    struct Account {
        property::Owned<Account, int, NotifyingGS<int>> balance{10};
        void deposit(int v) { balance = balance + v; }
    } account;
    Computed doubled([](int v) { return 2 * v; }, account.balance);
    account.deposit(5);
    EXPECT_EQ(doubled, 30);
}

TEST(Computed, ComputedPropertiesFollowWritesMadeWhileMuted) {
    IntProp a(1);
    Computed twice([](int v) { return 2 * v; }, a);
    Log log;
    a.onWrite(recorder<int>(log, "a"));
    twice.onWrite(recorder<int>(log, "twice"));
    {
        property::ScopedMute quiet(a);
        a = 5;
    }
    EXPECT_EQ(twice, 10);
    EXPECT_EQ(log, (Log{"twice=10"}));  // a's own observers are muted, twice's are not
}

TEST(GraphShapes, ADiamondRunsItsLastFunctionOnceAndAnnouncesOnce) {
    IntProp a(1);
    Computed b([](int v) { return v + 1; }, a);
    Computed c([](int v) { return v * 2; }, a);
    int runs = 0;
    Computed d(
        [&runs](int x, int y) {
            ++runs;
            return x + y;
        },
        b, c);
    std::vector<int> seen;
    d.onChange([&seen](const int& v) { seen.push_back(v); });
    a = 10;
    EXPECT_EQ(runs, 2);  // made, then once for the write
    EXPECT_EQ(seen, std::vector<int>{31});
}

}  // namespace
