// The validating getter-setter: every write through set is checked, a failed check does what
// the property's type chose (reject, throw, assert in debug builds), trySet reports instead,
// and the order of a stack decides what is checked and what is announced.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"

namespace {

using property::InvalidValue;
using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::TransformGS;
using property::UpperCaseGS;
using property::ValidatingGS;

struct NonNegative {
    constexpr bool operator()(int v) const noexcept { return v >= 0; }
};

struct NonEmpty {
    bool operator()(const std::string& s) const noexcept { return !s.empty(); }
};

/// A check that may throw: the getter-setter's noexcept follows it.
struct MayThrow {
    bool operator()(int v) const { return v != 7; }
};

template <OnInvalid On>
using Count = Property<int, ValidatingGS<int, NonNegative, On>>;
template <OnInvalid On>
using Name = Property<std::string, ValidatingGS<std::string, NonEmpty, On>>;

// No storage for the check: the property is exactly as big as its value.
static_assert(sizeof(Count<OnInvalid::reject>) == sizeof(int));
static_assert(sizeof(Count<OnInvalid::throwError>) == sizeof(int));
static_assert(sizeof(Name<OnInvalid::assertInDebug>) == sizeof(std::string));
static_assert(sizeof(Property<std::string, ValidatingGS<std::string, NonEmpty, OnInvalid::reject,
                                                        UpperCaseGS<std::string>>>) ==
              sizeof(std::string));

#if __cplusplus >= 202002L
// From C++20 the check may be the type of a lambda that captures nothing.
using Even =
    Property<int, ValidatingGS<int, decltype([](int v) { return v % 2 == 0; }), OnInvalid::reject>>;
static_assert(sizeof(Even) == sizeof(int));
static_assert(Even(4).get() == 4 && Even(3).get() == 0);
#endif

// Usable in constant expressions where the check and the value type allow it; a rejected
// constructor value leaves the value the property starts with.
static_assert(Count<OnInvalid::reject>(5).get() == 5);
static_assert(Count<OnInvalid::reject>(-5).get() == 0);
static_assert(Count<OnInvalid::assertInDebug>(5).get() == 5);

// noexcept follows the choice, the check and the base: only throwError adds a throw.
static_assert(noexcept(std::declval<Count<OnInvalid::reject>&>().set(1)));
static_assert(noexcept(std::declval<Count<OnInvalid::assertInDebug>&>().set(1)));
static_assert(!noexcept(std::declval<Count<OnInvalid::throwError>&>().set(1)));
static_assert(noexcept(std::declval<Count<OnInvalid::throwError>&>().trySet(1)));
static_assert(!noexcept(
    std::declval<Property<int, ValidatingGS<int, MayThrow, OnInvalid::reject>>&>().set(1)));

// The exception holds the value and copies without throwing, as exceptions must.
static_assert(std::is_base_of_v<std::invalid_argument, InvalidValue<std::string>>);
static_assert(std::is_nothrow_copy_constructible_v<InvalidValue<std::string>>);

// --- what each choice does with each way of writing -------------------------------------------

enum class Way { construct, setCopy, setMove, assign, trySet };
const char* const wayNames[] = {"Construct", "SetCopy", "SetMove", "Assign", "TrySet"};

/// What a write did: the value stored after it, whether it threw InvalidValue (and with which
/// value), and what trySet returned.
struct Outcome {
    int stored;
    bool threw;
    int thrownValue;
    bool tried;
};

/// Writes `given` to a Count<On> holding 10 (a fresh one for Way::construct).
template <OnInvalid On>
Outcome write(Way way, int given) {
    Count<On> p(10);
    Outcome out{0, false, 0, false};
    try {
        switch (way) {
            case Way::construct: {
                const Count<On> made(given);
                out.stored = made.get();
                return out;
            }
            case Way::setCopy:
                p.set(given);
                break;
            case Way::setMove:
                p.set(int(given));
                break;
            case Way::assign:
                p = given;
                break;
            case Way::trySet:
                out.tried = p.trySet(given);
                break;
        }
    } catch (const InvalidValue<int>& e) {
        out.threw = true;
        out.thrownValue = e.value();
        if (way == Way::construct) {
            return out;  // there is no property to read
        }
    }
    out.stored = p.get();
    return out;
}

Outcome write(OnInvalid on, Way way, int given) {
    switch (on) {
        case OnInvalid::reject:
            return write<OnInvalid::reject>(way, given);
        case OnInvalid::throwError:
            return write<OnInvalid::throwError>(way, given);
        case OnInvalid::assertInDebug:
            break;
    }
    return write<OnInvalid::assertInDebug>(way, given);
}

struct ChoiceCase {
    OnInvalid on;
    Way way;
    int given;
    int stored;  // after the write; 0 after a rejected constructor value, or none made
    bool threw;
    bool tried;  // what trySet returns (false for the other ways)
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    const char* const choices[] = {"reject", "throwError", "assertInDebug"};
    *os << choices[static_cast<int>(c.on)] << ' ' << wayNames[static_cast<int>(c.way)] << '('
        << c.given << ')';
}

class FailureChoices : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FailureChoices, StoreWhatPassesAndHandleWhatFailsAsChosen) {
    const ChoiceCase& c = GetParam();
    const Outcome out = write(c.on, c.way, c.given);
    EXPECT_EQ(out.stored, c.stored);
    EXPECT_EQ(out.threw, c.threw);
    if (c.threw) {
        EXPECT_EQ(out.thrownValue, c.given) << "the exception names the value that failed";
    }
    EXPECT_EQ(out.tried, c.tried);
}

constexpr auto R = OnInvalid::reject;
constexpr auto T = OnInvalid::throwError;
constexpr auto A = OnInvalid::assertInDebug;

// A value that fails is only ever given to assertInDebug through trySet here: its other ways
// are the death test below.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureChoices,
    ::testing::Values(
        // Every choice stores a value that passes, every way; 0 is the edge that passes.
        ChoiceCase{R, Way::construct, 3, 3, false, false},
        ChoiceCase{R, Way::setCopy, 0, 0, false, false},
        ChoiceCase{R, Way::setMove, 4, 4, false, false},
        ChoiceCase{R, Way::assign, 5, 5, false, false},
        ChoiceCase{R, Way::trySet, 6, 6, false, true},
        ChoiceCase{T, Way::construct, 3, 3, false, false},
        ChoiceCase{T, Way::setCopy, 0, 0, false, false},
        ChoiceCase{T, Way::setMove, 4, 4, false, false},
        ChoiceCase{T, Way::assign, 5, 5, false, false},
        ChoiceCase{T, Way::trySet, 6, 6, false, true},
        ChoiceCase{A, Way::construct, 3, 3, false, false},
        ChoiceCase{A, Way::setCopy, 0, 0, false, false},
        ChoiceCase{A, Way::assign, 5, 5, false, false},
        ChoiceCase{A, Way::trySet, 6, 6, false, true},
        // reject keeps the old value, silently; -1 is the edge that fails.
        ChoiceCase{R, Way::construct, -1, 0, false, false},
        ChoiceCase{R, Way::setCopy, -1, 10, false, false},
        ChoiceCase{R, Way::setMove, -2, 10, false, false},
        ChoiceCase{R, Way::assign, -3, 10, false, false},
        // throwError keeps the old value and throws, naming the value.
        ChoiceCase{T, Way::construct, -1, 0, true, false},
        ChoiceCase{T, Way::setCopy, -1, 10, true, false},
        ChoiceCase{T, Way::setMove, -2, 10, true, false},
        ChoiceCase{T, Way::assign, -2147483647 - 1, 10, true, false},
        // trySet reports a failure instead, whatever the choice.
        ChoiceCase{R, Way::trySet, -1, 10, false, false},
        ChoiceCase{T, Way::trySet, -1, 10, false, false},
        ChoiceCase{A, Way::trySet, -1, 10, false, false}));

#ifdef NDEBUG
constexpr bool assertsAreOn = false;
#else
constexpr bool assertsAreOn = true;
#endif

TEST(AssertInDebug, StopsTheProgramOnAFailedWriteInDebugBuildsAndRejectsItOtherwise) {
    for (const Way way : {Way::construct, Way::setCopy, Way::setMove, Way::assign}) {
        SCOPED_TRACE(wayNames[static_cast<int>(way)]);
        if constexpr (assertsAreOn) {
            GTEST_FLAG_SET(death_test_style, "threadsafe");
            EXPECT_DEATH(write<OnInvalid::assertInDebug>(way, -1), "fails the check");
        } else {
            const Outcome out = write<OnInvalid::assertInDebug>(way, -1);
            EXPECT_EQ(out.stored, way == Way::construct ? 0 : 10);
            EXPECT_FALSE(out.threw);
        }
    }
}

TEST(CompoundAssignment, IsOneReadAndOneCheckedWrite) {
    Count<OnInvalid::reject> rejecting(5);
    rejecting -= 10;
    EXPECT_EQ(rejecting, 5);
    --rejecting;
    EXPECT_EQ(rejecting, 4);
    Count<OnInvalid::throwError> throwing(0);
    // cppcheck-suppress postfixOperator ; the postfix form is the one tested
    EXPECT_THROW(throwing--, InvalidValue<int>);
    EXPECT_EQ(throwing, 0);
}

TEST(InvalidValue, SaysWhichValueFailed) {
    Name<OnInvalid::throwError> name(std::string("Ada"));
    try {
        name = std::string();
        FAIL() << "an empty name was stored";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "property::ValidatingGS: the value \"\" fails the check");
        EXPECT_EQ(dynamic_cast<const InvalidValue<std::string>&>(e).value(), "");
    }
    EXPECT_EQ(name.get(), "Ada");

    try {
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
struct OnDiagonal {
    bool operator()(const Point& p) const { return p.x == p.y; }
};

TEST(InvalidValue, ShowsNoValueThatCannotBeWrittenToAStream) {
    Property<Point, ValidatingGS<Point, OnDiagonal, OnInvalid::throwError>> p;
    try {
        p = Point{1, 2};
        FAIL() << "a point off the diagonal was stored";
    } catch (const InvalidValue<Point>& e) {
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
    const std::unique_ptr<int>& stored = owner;
    std::unique_ptr<int> none;
    EXPECT_FALSE(owner.trySet(std::move(none)));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, 1);

    auto two = std::make_unique<int>(2);
    const int* const address = two.get();
    EXPECT_TRUE(owner.trySet(std::move(two)));
    EXPECT_EQ(stored.get(), address);
    EXPECT_EQ(two, nullptr);  // NOLINT(bugprone-use-after-move): it was moved in
}

TEST(TrySet, PropagatesWhatTheCheckThrows) {
    struct Throws {
        bool operator()(int) const { throw std::runtime_error("check failed to run"); }
    };
    Property<int, ValidatingGS<int, Throws, OnInvalid::reject>> p;
    EXPECT_THROW(static_cast<void>(p.trySet(1)), std::runtime_error);
    EXPECT_EQ(p.get(), 0);
}

// --- the order of a stack ---------------------------------------------------------------------

/// Removes leading and trailing spaces.
struct Trim {
    std::string operator()(std::string s) const {
        const auto first = s.find_first_not_of(' ');
        if (first == std::string::npos) {
            return {};
        }
        s.erase(s.find_last_not_of(' ') + 1);
        s.erase(0, first);
        return s;
    }
};

// Transform, then validate: the check sees the trimmed text.
using TrimThenCheck =
    Property<std::string, TransformGS<std::string, Trim,
                                      ValidatingGS<std::string, NonEmpty, OnInvalid::reject>>>;
// Validate, then transform: the check sees the text as given.
using CheckThenTrim = Property<std::string, ValidatingGS<std::string, NonEmpty, OnInvalid::reject,
                                                         TransformGS<std::string, Trim>>>;

static_assert(sizeof(TrimThenCheck) == sizeof(std::string));
static_assert(sizeof(CheckThenTrim) == sizeof(std::string));

struct OrderCase {
    std::string given;
    std::string trimThenCheck;  // stored afterwards, starting from "old"
    std::string checkThenTrim;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << '"' << c.given << '"';
}

class TransformOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TransformOrder, TheCheckSeesTheValueThatReachesIt) {
    const OrderCase& c = GetParam();
    TrimThenCheck a(std::string("old"));
    TrimThenCheck aTried(std::string("old"));
    CheckThenTrim b(std::string("old"));
    CheckThenTrim bTried(std::string("old"));
    a = c.given;
    b = c.given;
    // trySet takes the same path as set: through the transform above the check too.
    EXPECT_EQ(aTried.trySet(c.given), c.trimThenCheck != "old");
    EXPECT_EQ(bTried.trySet(c.given), c.checkThenTrim != "old");
    EXPECT_EQ(a.get(), c.trimThenCheck);
    EXPECT_EQ(aTried.get(), c.trimThenCheck);
    EXPECT_EQ(b.get(), c.checkThenTrim);
    EXPECT_EQ(bTried.get(), c.checkThenTrim);
}

INSTANTIATE_TEST_SUITE_P(Table, TransformOrder,
                         ::testing::Values(OrderCase{"  ada  ", "ada", "ada"},
                                           OrderCase{"ada", "ada", "ada"},
                                           // blank: empty once trimmed, not as given
                                           OrderCase{"   ", "old", ""},
                                           OrderCase{"", "old", "old"}));

/// Every value an observer was told, in order.
using Told = std::vector<int>;

/// Writes each value with `p = v`, then again with `p.trySet(v)` where `tryToo`, to a property
/// holding 10, and returns what an observer connected with `connect` was told.
template <class P, class Connect>
Told writeAndListen(Connect connect, std::initializer_list<int> values, bool tryToo) {
    P p(10);
    Told told;
    connect(p, [&told](const int& v) { told.push_back(v); });
    for (const int v : values) {
        p = v;
    }
    for (const int v : tryToo ? values : std::initializer_list<int>{}) {
        static_cast<void>(p.trySet(v));
    }
    return told;
}

const auto everyWrite = [](auto& p, auto observer) { p.onWrite(std::move(observer)); };
const auto changes = [](auto& p, auto observer) { p.onChange(std::move(observer)); };

// Validation above notification: a value reaches the observers only once it passed, through
// set and trySet alike.
using CheckThenNotify =
    Property<int, ValidatingGS<int, NonNegative, OnInvalid::reject, NotifyingGS<int>>>;
// Notification above validation: the notification sees every write, a rejected one as the old
// value stored again. (trySet, the validation's, would skip the notification above it.)
using NotifyThenCheck =
    Property<int, NotifyingGS<int, ValidatingGS<int, NonNegative, OnInvalid::reject>>>;

TEST(NotificationOrder, ARejectedWriteAnnouncesNothingWhenTheValidationIsAbove) {
    EXPECT_EQ(writeAndListen<CheckThenNotify>(everyWrite, {1, -1, 2, -2}, true),
              (Told{1, 2, 1, 2}));
    EXPECT_EQ(writeAndListen<CheckThenNotify>(changes, {1, -1, 2, -2}, true), (Told{1, 2, 1, 2}));
}

TEST(NotificationOrder, ARejectedTextAnnouncesNothingWhenTheValidationIsAbove) {
    // Value assignment of a class type returns a copy, made on its own path: check it too.
    Property<std::string,
             ValidatingGS<std::string, NonEmpty, OnInvalid::reject, NotifyingGS<std::string>>>
        name(std::string("Ada"));
    std::vector<std::string> told;
    name.onWrite([&told](const std::string& v) { told.push_back(v); });
    EXPECT_EQ(name = std::string(), "Ada");
    EXPECT_EQ(name = std::string("Grace"), "Grace");
    name.set(std::string());
    EXPECT_FALSE(name.trySet(std::string()));
    EXPECT_TRUE(name.trySet(std::string("Alan")));
    EXPECT_EQ(told, (std::vector<std::string>{"Grace", "Alan"}));
}

TEST(NotificationOrder, ARejectedWriteIsAWriteOfTheOldValueWhenTheValidationIsBelow) {
    EXPECT_EQ(writeAndListen<NotifyThenCheck>(everyWrite, {1, -1, 2}, false), (Told{1, 1, 2}));
    EXPECT_EQ(writeAndListen<NotifyThenCheck>(changes, {1, -1, 2}, false), (Told{1, 2}));
}

}  // namespace
