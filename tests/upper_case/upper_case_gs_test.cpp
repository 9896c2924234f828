// The upper-casing getter-setter: every write through set stores the text with a to z in
// capitals and every other code unit unchanged, whatever the locale.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <utility>

#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support/capture.hpp"

namespace {

using property::Property;
using property::UpperCaseGS;
using test_support::streamed;

template <class S>
using UpperProperty = Property<S, UpperCaseGS<S>>;
using UpperString = UpperProperty<std::string>;

// A property must be exactly as large as the string it holds, so a data member added to either
// template stops the build here.
static_assert(sizeof(UpperString) == sizeof(std::string));

struct Casing {
    std::string given;
    std::string stored;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so it must
// stay in the namespace of Casing. Only the input is printed.
void PrintTo(const Casing& casing, std::ostream* os) {
    *os << '"' << casing.given << '"';
}

class UpperCasing : public ::testing::TestWithParam<Casing> {};

TEST_P(UpperCasing, EveryWayInStoresCapitalsAndLeavesTheSourceAlone) {
    // A const copy makes the first writes take the lvalue path; comparing it with the parameter at
    // the end shows that no write changed its source.
    const std::string given = GetParam().given;
    const std::string& expected = GetParam().stored;

    UpperString viaSet;
    viaSet.set(given);
    UpperString viaAssignment;
    const std::string returned = (viaAssignment = given);
    const UpperString viaConstructor(given);
    UpperString viaMove;
    // The temporary selects the rvalue path while `given` stays intact for the last check.
    viaMove.set(std::string(given));

    EXPECT_EQ(viaSet.get(), expected);
    EXPECT_EQ(returned, expected);
    EXPECT_EQ(streamed(viaConstructor), expected);
    EXPECT_EQ(static_cast<const std::string&>(viaMove), expected);
    EXPECT_EQ(given, GetParam().given);
}

// The characters ` { @ [ sit directly beside a, z, A and Z in ASCII, so a range that is off by one
// changes them. The length 10 counts 3 letters, the NUL and 6 letters; without it the text would
// end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, UpperCasing,
    ::testing::Values(Casing{"TR's name", "TR'S NAME"}, Casing{"", ""},
                      Casing{"ALREADY UPPER 42", "ALREADY UPPER 42"},
                      Casing{"az AZ `{ @[ 09", "AZ AZ `{ @[ 09"},
                      Casing{std::string("nul\0inside", 10), std::string("NUL\0INSIDE", 10)},
                      Casing{"caf\xc3\xa9 \xe4\xf6\xfc", "CAF\xc3\xa9 \xe4\xf6\xfc"}));

TEST(UpperCaseGS, MapsOnlyTheAsciiLettersOfEveryByteWhateverTheLocale) {
    std::string everyByte;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        everyByte.push_back(static_cast<char>(b));
    }
    std::string expected = everyByte;
    for (char& c : expected) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    // A null locale only queries the current one. The name is copied because a later setlocale
    // call may overwrite the string it returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* locale :
         {"C", "C.UTF-8", "en_US.ISO-8859-1", "de_DE.ISO-8859-1", "tr_TR.UTF-8"}) {
        // A locale that is not installed gives null and leaves the current one in force, so it is
        // skipped; "C" exists everywhere, so at least one round runs.
        if (std::setlocale(LC_ALL, locale) == nullptr) {
            continue;
        }
        UpperString p;
        p.set(everyByte);
        EXPECT_EQ(p.get(), expected) << "in locale " << locale;
    }
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(UpperCaseGS, WritesThatBypassSetStoreTextUnchanged) {
    UpperString p;
    p.append("appended");
    EXPECT_EQ(p.get(), "appended");

    std::string& alias = p;
    alias = "through a reference";
    EXPECT_EQ(p.get(), "through a reference");

    UpperString other;
    static_cast<std::string&>(other) = "lower";
    // Assigning one property to another copies the stored text as it is, unlike assigning a
    // string, which goes through the upper-casing.
    p = other;
    EXPECT_EQ(p.get(), "lower");
}

TEST(UpperCaseGS, SettingAPropertyFromItselfUpperCasesItsOwnText) {
    UpperString p;
    static_cast<std::string&>(p) = "mixed Case";
    p.set(p);
    EXPECT_EQ(p.get(), "MIXED CASE");
    static_cast<std::string&>(p) = "moved in";
    // Source and destination are one string here, and a plain self-move may leave a string with
    // unspecified contents, so set has to keep the text alive.
    p.set(std::move(static_cast<std::string&>(p)));
    EXPECT_EQ(p.get(), "MOVED IN");
}

TEST(UpperCaseGS, MovingInReusesTheGivenBuffer) {
    // A thousand characters do not fit a string's internal small buffer, so the text is on the
    // heap and a move can hand over its address.
    std::string given(1000, 'q');
    // Kept as a number: only the address is compared, the old buffer is never read.
    const auto buffer = reinterpret_cast<std::uintptr_t>(given.data());
    UpperString p;
    p.set(std::move(given));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p.data()), buffer);
    EXPECT_EQ(p.get(), std::string(1000, 'Q'));
}

template <class S>
class EveryStringType : public ::testing::Test {};

using StringTypes = ::testing::Types<std::string, std::wstring, std::u16string, std::u32string
#if defined(__cpp_char8_t)
                                     ,
                                     std::u8string
#endif
                                     >;
TYPED_TEST_SUITE(EveryStringType, StringTypes, );

TYPED_TEST(EveryStringType, MapsOnlyTheTwentySixAsciiLetters) {
    using S = TypeParam;
    using C = typename S::value_type;
    S given;
    S expected;
    // Every code unit up to 0x17F (Latin-1 and Latin Extended-A letters stay as they are), plus
    // the dotless i and the long s, whose standard case mappings leave ASCII.
    for (unsigned u = 0; u < 0x180; ++u) {
        // Stops before the cast would wrap: a signed 8-bit char ends after 127, an unsigned one
        // after 255, and wider types run the full range.
        if (static_cast<unsigned long long>(u) >
            static_cast<unsigned long long>(std::numeric_limits<C>::max())) {
            break;
        }
        const auto c = static_cast<C>(u);
        given.push_back(c);
        expected.push_back(u >= 'a' && u <= 'z' ? static_cast<C>(u - 'a' + 'A') : c);
    }
    UpperProperty<S> p(given);
    // EXPECT_TRUE needs only ==, so the test does not depend on printing every character type.
    EXPECT_TRUE(p.get() == expected);
    EXPECT_TRUE(static_cast<const S&>(p).size() == given.size());
}

}  // namespace
