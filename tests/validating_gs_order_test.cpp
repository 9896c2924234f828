// The order of a stack decides what is checked and what is announced: a transform above or below
// the check, and a notification above or below it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/validating.hpp"

namespace {

using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::TransformGS;
using property::ValidatingGS;
using test_support::NonEmpty;
using test_support::NonNegative;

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
