// {fmt}, from its Debian package, through property/fmt.hpp: a property formats exactly as its
// value, format specifier included, ranges and tuples through fmt/ranges.h.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/box.hpp"
#include "property/fmt.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"

namespace {

using property::Property;

/// A class {fmt} cannot format.
struct Opaque {};

// A property is formattable exactly where its value is, checked at compile time. The refused
// Opaque matters as much as the accepted types: a formatter that claimed every property would
// satisfy the first two lines and fail this pair's negative one.
static_assert(fmt::is_formattable<Property<int>>::value);
static_assert(fmt::is_formattable<Property<std::vector<int>>>::value);
static_assert(!fmt::is_formattable<Property<Opaque>>::value);

// Both texts are finished before the test body runs, so one string comparison serves properties of
// unrelated types.
struct Case {
    std::string formatted;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the expected text as the parameter,
// instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.expected << '"';
}

class Formats : public ::testing::TestWithParam<Case> {};

TEST_P(Formats, AsTheValueWithTheSameSpecification) {
    EXPECT_EQ(GetParam().formatted, GetParam().expected);
}

// All are const, so each row also proves that formatting needs only read access, the notifying and
// atomic ones included.
const Property<int> number(42);
const Property<int, property::NotifyingGS<int>> notified(-7);
const Property<int, property::AtomicGS<int>> atomic(5);
const Property<double> ratio(2.5);
const Property<bool> flag(true);
const Property<char> letter('x');
const Property<std::string> text(std::string("ab"));
// Stored as "AB", so the row with fill '*', left alignment and width 5 gives "AB***".
const Property<std::string, property::UpperCaseGS<std::string>> upper(std::string("ab"));
const Property<std::vector<int>> numbers(std::vector<int>{1, 2, 3});
const Property<std::map<std::string, int>> counts(std::map<std::string, int>{{"a", 1}});
const Property<std::pair<int, char>> pair(std::pair<int, char>{1, 'c'});
const Property<std::tuple<int, std::string>> tuple(std::tuple<int, std::string>{2, "t"});
const Property<property::Box<int>> boxed(property::Box<int>(4));

// The first two rows compare with {fmt}'s own output for a plain 42; the others spell the text
// out. In "{::02}" the part after the second colon applies to each element, so 1 becomes 01. With
// "{:d}", true prints as 1 and 'x' as its character code, 120.
INSTANTIATE_TEST_SUITE_P(
    Properties, Formats,
    ::testing::Values(
        Case{fmt::format("{:04}", number), fmt::format("{:04}", 42)},
        Case{fmt::format("{:>8}", number), fmt::format("{:>8}", 42)},
        Case{fmt::format("{:x}", number), "2a"}, Case{fmt::format("{:+}", notified), "-7"},
        Case{fmt::format("{}", atomic), "5"}, Case{fmt::format("{:8.3f}", ratio), "   2.500"},
        Case{fmt::format("{}|{:d}", flag, flag), "true|1"},
        Case{fmt::format("{}|{:d}", letter, letter), "x|120"},
        Case{fmt::format("[{:>6}]", text), "[    ab]"},
        Case{fmt::format("[{:*<5}]", upper), "[AB***]"},
        Case{fmt::format("{}", numbers), "[1, 2, 3]"},
        Case{fmt::format("{::02}", numbers), "[01, 02, 03]"},
        Case{fmt::format("{}", counts), R"({"a": 1})"}, Case{fmt::format("{}", pair), "(1, 'c')"},
        Case{fmt::format("{}", tuple), R"((2, "t"))"}, Case{fmt::format("{}", boxed), "4"}));

}  // namespace
