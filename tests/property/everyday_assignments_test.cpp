// Everyday assignments compile on properties and mean what they mean for the value: braces, a
// move-only value, a string_view and a const char*, outside and inside an owner, over each
// getter-setter a row names.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support/everyday.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using property::UpperCaseGS;
using test_support::ExpressionRow;
using test_support::Ints;
using test_support::show;
using test_support::Told;

using Upper = UpperCaseGS<std::string>;

/// A class whose property only it writes.
class Account {
public:
    property::Owned<Account, std::string> holder{std::string("Ada")};

    /// Writes the holder as the rows below say.
    std::string rename(bool empty) {
        if (empty) {
            holder = {};
        } else {
            holder = std::string_view("Grace");
        }
        return show(holder);
    }
};

// clang-format off
const ExpressionRow rows[] = {
    // p = {}: a value-initialised value, through the getter-setter.
    {"p = {}", "std::string", "DefaultGS", [] {
         Property<std::string> p(std::string("abc"));
         const std::string r = (p = {});
         return show(p) + " returns " + show(r);
     }, R"("" returns "")"},
    {"p = {}", "std::vector<int>", "DefaultGS", [] {
         Property<Ints> p(Ints{1, 2});
         p = {};
         return show(p);
     }, "{}"},
    {"p = {}", "std::string", "NotifyingGS", [] {
         Property<std::string, NotifyingGS<std::string>> p(std::string("abc"));
         const Told told(p);
         p = {};
         return show(p) + " told " + std::to_string(told.count);
     }, R"("" told 1)"},
    {"p = {1, 2, 3}", "std::vector<int>", "DefaultGS", [] {
         Property<Ints> p;
         p = {1, 2, 3};
         return show(p);
     }, "{1, 2, 3}"},
    {"p = {}", "int", "PrimitiveGS", [] {
         Property<int> p(5);
         p = {};
         return std::to_string(p);
     }, "0"},

    // A move-only value: assignment moves it in and returns the property.
    {"p = std::make_unique<int>(3)", "std::unique_ptr<int>", "DefaultGS", [] {
         Property<std::unique_ptr<int>> p;
         auto& self = (p = std::make_unique<int>(3));
         return std::to_string(*property::value(p)) + (&self == &p ? " returns p" : "");
     }, "3 returns p"},

    // Strings assigned from a string_view and from a const char*.
    {"p = std::string_view(...)", "std::string", "DefaultGS", [] {
         Property<std::string> p;
         const std::string r = (p = std::string_view("view"));
         return show(p) + " returns " + show(r);
     }, R"("view" returns "view")"},
    {"p = std::string_view(...)", "std::string", "UpperCaseGS", [] {
         Property<std::string, Upper> p;
         const std::string r = (p = std::string_view("view"));
         return show(p) + " returns " + show(r);
     }, R"("VIEW" returns "VIEW")"},
    {"p = text (a const char*)", "std::string", "DefaultGS", [] {
         Property<std::string> p;
         const char* text = "chars";
         p = text;
         return show(p);
     }, R"("chars")"},
    {"p = text (a const char*)", "std::string", "UpperCaseGS", [] {
         Property<std::string, Upper> p;
         const char* text = "chars";
         p = text;
         return show(p);
     }, R"("CHARS")"},
    {"p = {}, inside the owner", "std::string", "Owned", [] { return Account().rename(true); },
     R"("")"},
    {"p = std::string_view(...), inside the owner", "std::string", "Owned", [] {
         return Account().rename(false);
     }, R"("Grace")"},
    {"p = std::string_view(...)", "std::string", "NotifyingGS over UpperCaseGS", [] {
         Property<std::string, NotifyingGS<std::string, Upper>> p;
         const Told told(p);
         p = std::string_view("view");
         return show(p) + " told " + std::to_string(told.count);
     }, R"("VIEW" told 1)"},
};
// clang-format on

class EverydayAssignment : public ::testing::TestWithParam<ExpressionRow> {};

TEST_P(EverydayAssignment, MeansWhatItMeansForTheValue) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, EverydayAssignment, ::testing::ValuesIn(rows));

}  // namespace
