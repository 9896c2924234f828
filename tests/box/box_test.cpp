// Boxes: scalars in a class, so the generic property can hold them; they convert to their value.

#include <gtest/gtest.h>

#include <type_traits>

#include "property/box.hpp"
#include "property/property.hpp"
#include "support/capture.hpp"

namespace {

using property::Box;
using property::Property;
using test_support::streamed;

// Neither wrapper may add storage: a second data member or a virtual function in Box or Property
// would break these size checks.
static_assert(sizeof(Box<int>) == sizeof(int));
static_assert(sizeof(Property<Box<int>>) == sizeof(int));
static_assert(std::is_base_of_v<Box<int>, Property<Box<int>>>);

TEST(Box, TakesPartInArithmeticThroughItsConversion) {
    const Box<int> bInt1(1);
    const Box<int> bInt2(2);
    EXPECT_EQ(static_cast<int>(bInt1), 1);
    EXPECT_EQ(static_cast<int>(bInt2), 2);
    // Both boxes convert to int, so the sum is plain int arithmetic, 2 * 2 + 1 = 5, and the result
    // makes a new box.
    const Box<int> bInt3(2 * bInt2 + bInt1);
    EXPECT_EQ(bInt3.get(), 5);
}

TEST(Box, ABoxedPropertyWritesItsIntegerUndecorated) {
    const Property<Box<int>> bIntProp1(Box<int>(1));
    const Property<Box<int>> bIntProp2(Box<int>(2));
    EXPECT_EQ(streamed(bIntProp1), "1");
    EXPECT_EQ(streamed(bIntProp2), "2");
    // The conversion comes from the Box<int> base: 2 * 1 + 2 = 4.
    const int sum = 2 * bIntProp1 + bIntProp2;
    EXPECT_EQ(sum, 4);
    EXPECT_EQ(streamed(Property<Box<int>>(Box<int>(sum))), "4");
}

TEST(Box, AssigningABoxedPropertyReturnsASeparateBox) {
    Property<Box<int>> p;
    // result is an object of its own, so setting it to 1 leaves p at 6.
    Box<int> result = (p = Box<int>(6));
    result.set(1);
    EXPECT_EQ(p.get().get(), 6);
    EXPECT_EQ(static_cast<int>(result), 1);
}

TEST(Box, NeverSetBoxesReadAsZero) {
    // A const object without an initializer compiles only if its class initializes itself, so this
    // declaration checks that too.
    const Box<int> box;
    const Property<Box<int>> boxed;
    const Box<const char*> pointer;
    EXPECT_EQ(box.get(), 0);
    EXPECT_EQ(static_cast<int>(boxed), 0);
    EXPECT_EQ(pointer.get(), nullptr);
}

}  // namespace
