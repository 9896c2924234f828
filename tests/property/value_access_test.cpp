// property::value(p) reaches the value's own members that the getter-setter's get and set hide:
// std::bitset::set, std::shared_ptr::get, std::unique_ptr::get.

#include <gtest/gtest.h>

#include <bitset>
#include <memory>
#include <type_traits>
#include <utility>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using property::NotifyingGS;
using property::Property;

using Flags = std::bitset<4>;

// On the property, get and set are the getter-setter's; through value(p), the value's.
static_assert(std::is_same_v<decltype(std::declval<Property<std::shared_ptr<int>>&>().get()),
                             std::shared_ptr<int>>);
static_assert(
    std::is_same_v<decltype(property::value(std::declval<Property<std::shared_ptr<int>>&>()).get()),
                   int*>);
static_assert(std::is_same_v<decltype(property::value(std::declval<const Property<Flags>&>())),
                             const Flags&>);

TEST(ValueAccess, BitsetSetIsReachedThroughValue) {
    Property<Flags> flags;
    property::value(flags).set(2);
    EXPECT_TRUE(flags.test(2));
    property::value(flags).set();
    EXPECT_TRUE(flags.all());
}

TEST(ValueAccess, SharedPtrGetIsReachedThroughValue) {
    const Property<std::shared_ptr<int>> shared(std::make_shared<int>(5));
    int* raw = property::value(shared).get();
    EXPECT_EQ(*raw, 5);
    EXPECT_EQ(raw, shared.get().get());  // get() copies the pointer, then its get() reads it
}

TEST(ValueAccess, UniquePtrGetIsReachedThroughValue) {
    Property<std::unique_ptr<int>> owned;
    owned = std::make_unique<int>(7);
    EXPECT_EQ(*property::value(owned).get(), 7);
}

TEST(ValueAccess, WritesThroughValueBypassTheGetterSetter) {
    Property<Flags, NotifyingGS<Flags>> flags;
    int told = 0;
    flags.onWrite([&told](const Flags& /*f*/) { ++told; });
    property::value(flags).set(0);
    EXPECT_TRUE(flags.test(0));
    EXPECT_EQ(told, 0);
    flags = Flags(3);  // through the getter-setter: announced
    EXPECT_EQ(told, 1);
}

}  // namespace
