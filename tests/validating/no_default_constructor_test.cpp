// A validated property of a value type without a default constructor is made from a value or
// from the value's constructor arguments, as a plain, transformed or notifying one is; the value
// it starts with is checked, and later writes are checked as always.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/everyday.hpp"

namespace {

using property::InvalidValue;
using property::NotifyingGS;
using property::OnInvalid;
using property::Owned;
using property::Property;
using property::TransformGS;
using property::ValidatingGS;
using test_support::ExpressionRow;
using test_support::Told;

/// A value type without a default constructor.
struct Span {
    Span(int first, int last) : from(first), to(last) {}
    int from;
    int to;
    friend bool operator==(const Span& a, const Span& b) {
        return a.from == b.from && a.to == b.to;
    }
};

/// Lets spans whose end is not before their start through.
struct Ordered {
    bool operator()(const Span& s) const noexcept { return s.from <= s.to; }
};

/// Moves a span to start at zero.
struct FromZero {
    Span operator()(const Span& s) const { return {0, s.to - s.from}; }
};

template <OnInvalid On, class Base = property::DefaultGS<Span>>
using Checked = ValidatingGS<Span, Ordered, On, Base>;
using Reject = Checked<OnInvalid::reject>;

std::string show(const Span& s) {
    return std::to_string(s.from) + ".." + std::to_string(s.to);
}

/// Holds a validated span that only it writes.
class Timeline {
public:
    Owned<Timeline, Span, Reject> visible{2, 5};

    void scroll() { visible = Span(3, 6); }
};

// clang-format off
const ExpressionRow rows[] = {
    {"p(2, 5)", "Span", "ValidatingGS", [] {
         const Property<Span, Reject> p(2, 5);
         return show(p);
     }, "2..5"},
    {"p(Span(2, 5))", "Span", "ValidatingGS", [] {
         const Property<Span, Reject> p(Span(2, 5));
         return show(p);
     }, "2..5"},
    {"p(span), a const lvalue", "Span", "ValidatingGS", [] {
         const Span span(1, 4);
         const Property<Span, Reject> p(span);
         return show(p);
     }, "1..4"},
    {"p(std::in_place, 2, 5)", "Span", "ValidatingGS", [] {
         const Property<Span, Reject> p(std::in_place, 2, 5);
         return show(p);
     }, "2..5"},
    {"p(2, 5), then p = Span(9, 1) (refused), p = Span(3, 4)", "Span",
     "ValidatingGS over NotifyingGS", [] {
         Property<Span, Checked<OnInvalid::reject, NotifyingGS<Span>>> p(2, 5);
         const Told told(p);
         p = Span(9, 1);
         const std::string refused = show(p);
         p = Span(3, 4);
         return refused + " " + show(p) + " told " + std::to_string(told.count);
     }, "2..5 3..4 told 1"},
    {"p(2, 5)", "Span", "NotifyingGS over ValidatingGS", [] {
         const Property<Span, NotifyingGS<Span, Reject>> p(2, 5);
         return show(p);
     }, "2..5"},
    {"p(2, 5)", "Span", "ValidatingGS over TransformGS (from zero)", [] {
         const Property<Span, Checked<OnInvalid::reject, TransformGS<Span, FromZero>>> p(2, 5);
         return show(p);
     }, "0..3"},
    {"p(2, 5)", "Span", "TransformGS (from zero) over ValidatingGS", [] {
         const Property<Span, TransformGS<Span, FromZero, Reject>> p(2, 5);
         return show(p);
     }, "0..3"},
    {"visible{2, 5}, then visible = Span(3, 6) by its owner", "Span", "Owned, ValidatingGS", [] {
         Timeline t;
         const std::string made = show(t.visible);
         t.scroll();
         return made + " " + show(t.visible);
     }, "2..5 3..6"},
    {"p.modify to 7..1 (refused), then to 1..7", "Span", "ValidatingGS", [] {
         Property<Span, Reject> p(2, 5);
         p.modify([](Span& s) { s = Span(7, 1); });
         const std::string refused = show(p);
         p.modify([](Span& s) { s = Span(1, 7); });
         return refused + " " + show(p);
     }, "2..5 1..7"},
};
// clang-format on

class ValidatedWithoutDefault : public ::testing::TestWithParam<ExpressionRow> {};

TEST_P(ValidatedWithoutDefault, IsMadeAndCheckedAsAnyValidatedProperty) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ValidatedWithoutDefault, ::testing::ValuesIn(rows));

// There is no value to keep instead of one that fails: throwError throws it, and reject holds
// it, as the one value the property can start with.
TEST(ValidatedWithoutDefault, AStartingValueThatFailsIsThrownOrHeldAsOnSays) {
    using Throwing = Property<Span, Checked<OnInvalid::throwError>>;
    try {
        const Throwing p(5, 2);
        ADD_FAILURE() << "made " << show(p);
    } catch (const InvalidValue<Span>& e) {
        EXPECT_EQ(e.value(), Span(5, 2));
    }
    EXPECT_THROW(static_cast<void>(Throwing(Span(5, 2))), InvalidValue<Span>);
    const Property<Span, Reject> held(5, 2);
    EXPECT_EQ(show(held), "5..2");
}

}  // namespace
