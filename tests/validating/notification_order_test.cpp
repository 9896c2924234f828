// The order of a notification and a check in a stack decides what is announced: nothing for a
// rejected write when the validation is above, a write of the old value when it is below.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/validating_gs.hpp"
#include "support/validating.hpp"

namespace {

using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::ValidatingGS;
using test_support::NonEmpty;
using test_support::NonNegative;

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
