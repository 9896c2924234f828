// In-place edits that a validating getter-setter refuses: the old value stays, and nothing is
// announced.

#include <gtest/gtest.h>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/validating_gs.hpp"
#include "support/modify.hpp"

namespace {

using property::InvalidValue;
using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::ValidatingGS;
using test_support::AtMost100;
using test_support::start;
using test_support::Text;

// Makes edits that end too long for the AtMost100 check and compares what is left with the start
// value, once for a stack that rejects silently and once for one that throws.
TEST(ModifyValidated, ARejectedEditKeepsTheOldValueAndAnnouncesNothing) {
    Property<Text, ValidatingGS<Text, AtMost100, OnInvalid::reject, NotifyingGS<Text>>> p(start);
    int told = 0;
    p.onWrite([&told](const Text& /*v*/) { ++told; });
    p.modify([](Text& s) { s.append(80, 'z'); });
    EXPECT_EQ(property::value(p), start);
    // Write observers hear even of edits that change nothing, so zero means that no write was
    // announced at all.
    EXPECT_EQ(told, 0);
}

TEST(ModifyValidated, AnEditThatFailsTheCheckThrowsWithTheEditedValueAndKeepsTheOldOne) {
    Property<Text, ValidatingGS<Text, AtMost100, OnInvalid::throwError>> p(start);
    try {
        p.modify([](Text& s) { s.append(80, 'z'); });
        // Reached only if `modify` returns normally; it records the failure and lets the last
        // check still run.
        ADD_FAILURE() << "the edit passed the check";
    } catch (const InvalidValue<Text>& e) {
        // The exception carries the refused text, while the property still holds the old one.
        EXPECT_EQ(e.value(), start + Text(80, 'z'));
    }
    EXPECT_EQ(property::value(p), start);
}

}  // namespace
