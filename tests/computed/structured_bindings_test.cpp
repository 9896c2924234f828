// A computed property of a tuple-like value is tuple-like as the value is, as every property:
// structured bindings (by reference: it cannot be copied), std::get, std::tuple_size and
// std::apply work on it.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;
using test_support::StringProp;

auto position(int v) {
    return std::pair<int, int>(v, v * 2);
}
auto entry(int v, const std::string& s) {
    return std::tuple<int, std::string>(v, s + "!");
}

using Position = Computed<decltype(&position), IntProp>;
using Entry = Computed<decltype(&entry), IntProp, StringProp>;
using Plain = Computed<std::string (*)(int), IntProp>;

static_assert(std::tuple_size_v<Position> == 2);
static_assert(std::tuple_size_v<const Entry> == 2);
static_assert(std::is_same_v<std::tuple_element_t<1, Entry>, std::string>);
static_assert(std::is_same_v<std::tuple_element_t<0, const Position>, const int>);

template <class P, class = void>
struct tuple_like : std::false_type {};
template <class P>
struct tuple_like<P, std::void_t<decltype(std::tuple_size<P>::value)>> : std::true_type {};
static_assert(!tuple_like<Plain>::value, "a computed string is not tuple-like");

TEST(ComputedStructuredBindings, APairOrTupleBindsItsElementsWhichFollowTheSources) {
    IntProp a(3);
    StringProp name("x");
    Position at(&position, a);
    Entry row(&entry, a, name);
    const auto& [x, y] = at;
    const auto& [number, text] = row;
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(text, "x!");
    a = 4;  // the elements are the stored ones
    name = "y";
    EXPECT_EQ(y, 8);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(text, "y!");
    EXPECT_EQ(std::get<1>(at), 8);
    EXPECT_EQ(std::apply([](int n, const std::string& s) { return s + std::to_string(n); }, row),
              "y!4");
}

}  // namespace
