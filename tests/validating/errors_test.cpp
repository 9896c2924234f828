// What a failed check reports: InvalidValue names the value that failed (where it can be written
// to a stream), and trySet leaves a rejected value as it was and propagates what the check throws.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "property/property.hpp"
#include "property/validating_gs.hpp"
#include "support/validating.hpp"

namespace {

using property::InvalidValue;
using property::OnInvalid;
using property::Property;
using property::ValidatingGS;
using test_support::Count;
using test_support::Name;

TEST(InvalidValue, SaysWhichValueFailed) {
    Name<OnInvalid::throwError> name(std::string("Ada"));
    try {
        // The write has to throw: FAIL on the next line is reached only if it returns.
        name = std::string();
        FAIL() << "an empty name was stored";
    } catch (const std::invalid_argument& e) {
        // Catching the standard base class shows that InvalidValue derives from it. The
        // dynamic_cast to a reference then throws std::bad_cast if the exception carries another
        // value type.
        EXPECT_STREQ(e.what(), "property::ValidatingGS: the value \"\" fails the check");
        EXPECT_EQ(dynamic_cast<const InvalidValue<std::string>&>(e).value(), "");
    }
    EXPECT_EQ(name.get(), "Ada");

    try {
        // Here the constructor itself throws, so `count` never comes to exist and only the
        // exception can be examined.
        Count<OnInvalid::throwError> count(-42);
        FAIL() << "a negative count was stored";
    } catch (const InvalidValue<int>& e) {
        EXPECT_STREQ(e.what(), "property::ValidatingGS: the value -42 fails the check");
        EXPECT_EQ(e.value(), -42);
    }
}

struct Point {
    int x = 0;
    int y = 0;
};
// The default Point, 0 and 0, passes this check, while the 1 and 2 written below fail it.
struct OnDiagonal {
    bool operator()(const Point& p) const { return p.x == p.y; }
};

TEST(InvalidValue, ShowsNoValueThatCannotBeWrittenToAStream) {
    Property<Point, ValidatingGS<Point, OnDiagonal, OnInvalid::throwError>> p;
    try {
        p = Point{1, 2};
        FAIL() << "a point off the diagonal was stored";
    } catch (const InvalidValue<Point>& e) {
        // Point has no stream operator, so the message leaves the value out, but value() still
        // returns it.
        EXPECT_STREQ(e.what(), "property::ValidatingGS: a value fails the check");
        EXPECT_EQ(e.value().y, 2);
    }
}

struct NotNull {
    bool operator()(const std::unique_ptr<int>& p) const noexcept { return p != nullptr; }
};

TEST(TrySet, LeavesARejectedRvalueAsItWasAndMovesOneThatPasses) {
    // A move-only value: nothing is ever copied.
    Property<std::unique_ptr<int>, ValidatingGS<std::unique_ptr<int>, NotNull, OnInvalid::reject>>
        owner(std::make_unique<int>(1));
    // A reference to the stored pointer sees each later write without copying or moving the
    // pointer out.
    const std::unique_ptr<int>& stored = owner;
    std::unique_ptr<int> none;
    EXPECT_FALSE(owner.trySet(std::move(none)));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, 1);

    auto two = std::make_unique<int>(2);
    // An equal address afterwards proves that the same object was handed over, not a new one
    // holding 2.
    const int* const address = two.get();
    EXPECT_TRUE(owner.trySet(std::move(two)));
    EXPECT_EQ(stored.get(), address);
    EXPECT_EQ(two, nullptr);  // NOLINT(bugprone-use-after-move): it was moved in
}

TEST(TrySet, PropagatesWhatTheCheckThrows) {
    struct Throws {
        bool operator()(int) const { throw std::runtime_error("check failed to run"); }
    };
    // This check throws whenever it is called, so the test also relies on default construction not
    // running it.
    Property<int, ValidatingGS<int, Throws, OnInvalid::reject>> p;
    // OnInvalid::reject governs only a verdict of false; an exception from the check still reaches
    // the caller, and the stored 0 stays.
    EXPECT_THROW(static_cast<void>(p.trySet(1)), std::runtime_error);
    EXPECT_EQ(p.get(), 0);
}

}  // namespace
