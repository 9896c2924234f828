// A property of a tuple-like value is tuple-like as the value is: structured bindings, std::get,
// std::tuple_size and std::apply work on it whatever its getter-setter.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using property::NotifyingGS;
using property::Property;

using Entry = std::tuple<int, std::string>;
using Triple = std::array<int, 3>;
using Pair = std::pair<int, int>;

static_assert(std::tuple_size_v<Property<Entry>> == 2);
static_assert(std::tuple_size_v<const Property<Triple>> == 3);
static_assert(std::tuple_size_v<Property<Pair, NotifyingGS<Pair>>> == 2);
static_assert(std::is_same_v<std::tuple_element_t<1, Property<Entry>>, std::string>);
static_assert(std::is_same_v<std::tuple_element_t<0, const Property<Triple>>, const int>);

TEST(TupleProtocol, StructuredBindingsOfATuplePropertyBindItsElements) {
    Property<Entry> entry(Entry(7, "seven"));
    auto [number, name] = entry;
    EXPECT_EQ(number, 7);
    EXPECT_EQ(name, "seven");
    EXPECT_EQ(std::get<1>(entry), "seven");
    EXPECT_EQ(std::apply([](int n, const std::string& s) { return s + std::to_string(n); }, entry),
              "seven7");
}

TEST(TupleProtocol, BindingByReferenceAliasesTheStoredElements) {
    Property<Triple> triple(Triple{1, 2, 3});
    auto& [a, b, c] = triple;
    b = 20;
    EXPECT_EQ(triple[1], 20);
    EXPECT_EQ(a + c, 4);
    const Property<Triple> fixed(Triple{4, 5, 6});
    const auto& [d, e, f] = fixed;
    EXPECT_EQ(d * 100 + e * 10 + f, 456);
}

TEST(TupleProtocol, ANotifyingPairPropertyBindsLikeThePair) {
    Property<Pair, NotifyingGS<Pair>> position(Pair(3, 4));
    int told = 0;
    position.onWrite([&told](const Pair& /*p*/) { ++told; });
    auto [x, y] = position;
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(std::get<0>(position), 3);
    EXPECT_EQ(told, 0);  // reading the elements writes nothing
}

/// An aggregate, which a property binds member by member as the value does.
struct Size {
    int width;
    int height;
};

TEST(TupleProtocol, APropertyOfAnAggregateStillBindsItsMembers) {
    const Property<Size> size(Size{640, 480});
    const auto [width, height] = size;
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

}  // namespace
