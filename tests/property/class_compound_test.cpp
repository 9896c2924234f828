// Compound assignment and increments of a class-type property are writes through its
// getter-setter, as they are for a primitive one: a notifying property announces once (with the
// value before and after), a transforming one transforms the result, a validating one checks it,
// and an `Owned` one is written only by its owner. Each row is one expression over one stack.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <type_traits>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/everyday.hpp"

namespace {

using property::InvalidValue;
using property::NotifyingGS;
using property::OnInvalid;
using property::Owned;
using property::Property;
using property::TransformGS;
using property::UpperCaseGS;
using property::ValidatingGS;
using test_support::ExpressionRow;
using test_support::show;
using Seconds = std::chrono::seconds;

/// Lets text of at most five characters through.
struct AtMostFive {
    bool operator()(const std::string& s) const noexcept { return s.size() <= 5; }
};

/// Lets durations of at most a minute through.
struct AtMostAMinute {
    bool operator()(Seconds s) const noexcept { return s <= Seconds(60); }
};

/// Drops trailing spaces.
struct TrimEnd {
    std::string operator()(std::string s) const {
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

using Text = NotifyingGS<std::string>;
using Upper = UpperCaseGS<std::string>;
template <class Base>
using Short = ValidatingGS<std::string, AtMostFive, OnInvalid::reject, Base>;

/// What a notifying property's observers were told: each write as "before>now".
template <class P>
struct Heard {
    explicit Heard(P& p) {
        p.onWrite([this](const auto& before, const auto& now) {
            log += (log.empty() ? "" : " ") + shown(before) + ">" + shown(now);
        });
    }
    static std::string shown(const std::string& s) { return s; }
    static std::string shown(Seconds s) { return std::to_string(s.count()); }
    std::string log;
};

/// Writes its properties with compound assignment, as only it may.
class Note {
public:
    Owned<Note, std::string, Text> body{std::string("ab")};

    void extend() {
        body += "c";
        body += {'d', 'e'};
    }
};

// clang-format off
const ExpressionRow rows[] = {
    {"s += \"!\"", "std::string", "DefaultGS", [] {
         Property<std::string> s(std::string("ab"));
         s += "!";
         return show(s);
     }, R"("ab!")"},
    {"s += \"!\", s += 'c', s += {'d', 'e'}, s += other", "std::string", "NotifyingGS", [] {
         Property<std::string, Text> s(std::string("ab"));
         const Property<std::string> other(std::string("f"));
         Heard<decltype(s)> heard(s);
         s += "!";
         s += 'c';
         s += {'d', 'e'};
         s += other;
         return show(s) + " told " + heard.log;
     }, R"("ab!cdef" told ab>ab! ab!>ab!c ab!c>ab!cde ab!cde>ab!cdef)"},
    {"up += \"def\"", "std::string", "UpperCaseGS", [] {
         Property<std::string, Upper> up(std::string("abc"));
         up += "def";
         return show(up);
     }, R"("ABCDEF")"},
    {"up += \"def\"", "std::string", "NotifyingGS over UpperCaseGS", [] {
         Property<std::string, NotifyingGS<std::string, Upper>> up(std::string("abc"));
         Heard<decltype(up)> heard(up);
         up += "def";
         return show(up) + " told " + heard.log;
     }, R"("ABCDEF" told ABC>ABCDEF)"},
    {"s += \"c  \"", "std::string", "TransformGS (trims the end)", [] {
         Property<std::string, TransformGS<std::string, TrimEnd>> s(std::string("ab"));
         s += "c  ";
         return show(s);
     }, R"("abc")"},
    {R"(s += "def" (refused), s += "de")", "std::string", "ValidatingGS (at most five)", [] {
         Property<std::string, Short<property::DefaultGS<std::string>>> s(std::string("abc"));
         s += "def";
         const std::string refused = show(s);
         s += "de";
         return refused + " " + show(s);
     }, R"("abc" "abcde")"},
    {R"(s += "def" (refused), s += "de")", "std::string", "ValidatingGS over NotifyingGS", [] {
         Property<std::string, Short<Text>> s(std::string("abc"));
         Heard<decltype(s)> heard(s);
         s += "def";
         s += "de";
         return show(s) + " told " + heard.log;
     }, R"("abcde" told abc>abcde)"},
    {"s += \"def\"", "std::string", "ValidatingGS, throwError", [] {
         Property<std::string, ValidatingGS<std::string, AtMostFive, OnInvalid::throwError>> s(
             std::string("abc"));
         try {
             s += "def";
         } catch (const InvalidValue<std::string>& e) {
             return show(s) + " refused " + show(e.value());
         }
         return show(s);
     }, R"("abc" refused "abcdef")"},
    {"body += \"c\", body += {'d', 'e'} in the owner", "std::string", "Owned, NotifyingGS", [] {
         Note note;
         Heard<decltype(note.body)> heard(note.body);
         note.extend();
         return show(note.body) + " told " + heard.log;
     }, R"("abcde" told ab>abc abc>abcde)"},

    // A class value type with increments and the arithmetic compound assignments.
    {"d += Seconds(5), d *= 2, ++d, d++, --d", "std::chrono::seconds", "NotifyingGS", [] {
         Property<Seconds, NotifyingGS<Seconds>> d(Seconds(10));
         Heard<decltype(d)> heard(d);
         d += Seconds(5);
         d *= 2;
         ++d;
         const Seconds before = d++;
         --d;
         return std::to_string(d.count()) + " (d++ gave " + std::to_string(before.count()) +
                ") told " + heard.log;
     }, "31 (d++ gave 31) told 10>15 15>30 30>31 31>32 32>31"},
    {"d += Seconds(70) (refused), d++ at a minute (refused), d -= Seconds(5)", "std::chrono::seconds",
     "ValidatingGS over NotifyingGS", [] {
         Property<Seconds, ValidatingGS<Seconds, AtMostAMinute, OnInvalid::reject,
                                        NotifyingGS<Seconds>>> d(Seconds(60));
         Heard<decltype(d)> heard(d);
         d += Seconds(70);
         const Seconds before = d++;
         d -= Seconds(5);
         return std::to_string(d.count()) + " (d++ gave " + std::to_string(before.count()) +
                ") told " + heard.log;
     }, "55 (d++ gave 60) told 60>55"},
};
// clang-format on

class ClassCompoundAssignment : public ::testing::TestWithParam<ExpressionRow> {};

TEST_P(ClassCompoundAssignment, IsOneWriteThroughTheGetterSetter) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ClassCompoundAssignment, ::testing::ValuesIn(rows));

// Each returns what it does on the value: compound assignment and the prefix steps the property
// itself, the postfix steps the value before.
using Notified = Property<std::string, Text>;
static_assert(std::is_same_v<decltype(std::declval<Notified&>() += "x"), Notified&>);
using Duration = Property<Seconds, NotifyingGS<Seconds>>;
static_assert(std::is_same_v<decltype(++std::declval<Duration&>()), Duration&>);
static_assert(std::is_same_v<decltype(std::declval<Duration&>()--), Seconds>);

}  // namespace
