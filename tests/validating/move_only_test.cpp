// A validated property of a move-only type whose failed check throws: the exception holds no
// value, and the rejected one stays with the code that wrote it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "property/property.hpp"
#include "property/validating_gs.hpp"

namespace {

using property::InvalidValue;
using property::OnInvalid;
using property::Property;
using property::ValidatingGS;

// The null test comes first so that && never dereferences a null pointer; null therefore fails
// just as -1 does.
struct NonNegativeTarget {
    bool operator()(const std::unique_ptr<int>& p) const { return p != nullptr && *p >= 0; }
};

using Pointer =
    Property<std::unique_ptr<int>,
             ValidatingGS<std::unique_ptr<int>, NonNegativeTarget, OnInvalid::throwError>>;

TEST(ValidatingMoveOnly, ThrowsAndLeavesTheRejectedValueWithTheWriter) {
    Pointer p(std::make_unique<int>(1));
    auto negative = std::make_unique<int>(-1);
    try {
        // std::move is only a cast: the pointer leaves `negative` only if set really moves from
        // it, so a throw before that leaves -1 with the writer.
        p.set(std::move(negative));
        FAIL() << "a pointer to a negative number was stored";
    } catch (const InvalidValue<std::unique_ptr<int>>& e) {
        EXPECT_NE(std::string(e.what()).find("fails the check"), std::string::npos);
    }
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(*negative, -1);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, 1);

    // Null fails the first half of the check, and the property keeps its 1.
    EXPECT_THROW(p = nullptr, InvalidValue<std::unique_ptr<int>>);
    EXPECT_EQ(*p, 1);

    p = std::make_unique<int>(2);
    EXPECT_EQ(*p, 2);
    // trySet reports the failure as false even though the policy is throwError, and 2 stays
    // stored.
    EXPECT_FALSE(p.trySet(std::make_unique<int>(-3)));
    EXPECT_EQ(*p, 2);
}

TEST(ValidatingMoveOnly, ConstructionFromARejectedValueThrows) {
    EXPECT_THROW(Pointer(std::make_unique<int>(-1)), InvalidValue<std::unique_ptr<int>>);
}

}  // namespace
