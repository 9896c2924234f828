// The order of a transform and a check in a stack decides what the check sees: the transformed
// value when the transform is above it, the value as given when it is below.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/validating.hpp"

namespace {

using property::OnInvalid;
using property::Property;
using property::TransformGS;
using property::ValidatingGS;
using test_support::NonEmpty;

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

}  // namespace
