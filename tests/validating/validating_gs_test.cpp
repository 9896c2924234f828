// The validating getter-setter: its type facts, and what a failed check does with each way of
// writing, as the property's type chose (reject, throw, assert in debug builds), while trySet
// reports instead.

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/validating.hpp"

namespace {

using property::InvalidValue;
using property::OnInvalid;
using property::Property;
using property::UpperCaseGS;
using property::ValidatingGS;
using test_support::Count;
using test_support::Name;
using test_support::NonEmpty;

/// A check that may throw: the getter-setter's noexcept follows it.
struct MayThrow {
    bool operator()(int v) const { return v != 7; }
};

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

}  // namespace
