// The fast upper-casing paths against the standard mapping: std::toupper in the "C" locale, which
// changes a to z and nothing else. Every path is checked, not just the one this target selects,
// so the portable word path is covered on machines that take the SSE2 one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "property/detail/ascii.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"

namespace {

using property::Property;
using property::UpperCaseGS;
using UpperString = Property<std::string, UpperCaseGS<std::string>>;

/// toupper of every byte value in the "C" locale, made once.
const std::array<char, 256>& cMapping() {
    static const std::array<char, 256> table = [] {
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[static_cast<std::size_t>(b)] = static_cast<char>(std::toupper(b));
        }
        std::setlocale(LC_ALL, previous.c_str());
        return t;
    }();
    return table;
}

std::string expectedUpper(std::string s) {
    for (char& c : s) {
        c = cMapping()[static_cast<unsigned char>(c)];
    }
    return s;
}

/// Random bytes, half of them drawn from the values at the edges of the letter ranges (in both
/// halves of the byte range), where an off-by-one in a comparison would show.
std::string randomBytes(std::mt19937& random, std::size_t n) {
    static constexpr unsigned char edges[] = {'`',  'a',  'b',  'y',  'z',  '{',  '@',  'A',
                                              'Z',  '[',  0x00, 0x1f, 0x20, 0x7f, 0x80, 0xe0,
                                              0xe1, 0xfa, 0xfb, 0xff, 0xc1, 0xda, 0x9a, 0x9b};
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; i += 4) {
        auto bits = static_cast<std::uint32_t>(random());
        for (std::size_t j = i; j < i + 4 && j < n; ++j, bits >>= 8) {
            const unsigned b = bits & 0xffu;
            s[j] = static_cast<char>((b & 1u) != 0 ? edges[(b >> 1) % sizeof edges] : b);
        }
    }
    return s;
}

struct Text {
    std::string given;
    std::string upper;
};

/// A few long random texts and their expected upper-case forms, made once for every path.
const std::vector<Text>& longTexts() {
    static const std::vector<Text> texts = [] {
        std::mt19937 random(2);
        std::vector<Text> t;
        for (const std::size_t length :
             {std::size_t{1} << 20, std::size_t{65536 + 7}, std::size_t{4099}}) {
            std::string given = randomBytes(random, length);
            std::string upper = expectedUpper(given);
            t.push_back({std::move(given), std::move(upper)});
        }
        return t;
    }();
    return texts;
}

/// One way of upper-casing: `upper(from, n, to)` writes the result to `to`, which is either
/// `from` itself or a disjoint buffer.
struct Path {
    const char* name;
    void (*upper)(const char*, std::size_t, char*);
};

void PrintTo(const Path& path, std::ostream* os) {
    *os << path.name;
}

const Path paths[] = {
    {"EntryPoints",
     [](const char* from, std::size_t n, char* to) {
         // asciiUpperInPlace where the target is the source, asciiUpperCopy elsewhere.
         if (from == to) {
             property::detail::asciiUpperInPlace(to, n);
         } else {
             property::detail::asciiUpperCopy(from, n, to);
         }
     }},
    {"PlainLoop", property::detail::asciiUpperLoop<char>},
    {"Words64", property::detail::asciiUpperWords},
#if defined(PROPERTY_DETAIL_ASCII_SSE2)
    {"Sse2", property::detail::asciiUpperSse2},
#endif
};

class EveryPath : public ::testing::TestWithParam<Path> {};

TEST_P(EveryPath, MapsEveryByteValueAsTheCLocaleDoes) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte.push_back(static_cast<char>(b));
    }
    // The whole table in one buffer, then each value alone and in every lane of a 16-byte block.
    std::string s = everyByte;
    GetParam().upper(s.data(), s.size(), s.data());
    EXPECT_EQ(s, expectedUpper(everyByte));
    for (int b = 0; b < 256; ++b) {
        for (std::size_t lane = 0; lane < 16; ++lane) {
            std::string block(16, '.');
            block[lane] = static_cast<char>(b);
            const std::string expected = expectedUpper(block);
            GetParam().upper(block.data(), block.size(), block.data());
            ASSERT_EQ(block, expected) << "byte " << b << " in lane " << lane;
        }
    }
}

TEST_P(EveryPath, TouchesExactlyTheGivenRangeAtEveryLengthAndOffset) {
    std::mt19937 random(1);
    constexpr std::size_t guard = 32;
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t length = 0; length <= 64; ++length) {
            const std::string original = randomBytes(random, guard + offset + length + guard);
            const std::string upper = expectedUpper(original.substr(guard + offset, length));

            std::string inPlace = original;
            char* range = inPlace.data() + guard + offset;
            GetParam().upper(range, length, range);
            ASSERT_EQ(inPlace, std::string(original).replace(guard + offset, length, upper))
                << "in place, length " << length << " at offset " << offset;

            // Into another buffer, at a different offset from the source's.
            const std::size_t targetOffset = (offset + 5) % 16;
            const std::string before = randomBytes(random, guard + targetOffset + length + guard);
            std::string target = before;
            GetParam().upper(original.data() + guard + offset, length,
                             target.data() + guard + targetOffset);
            ASSERT_EQ(target, std::string(before).replace(guard + targetOffset, length, upper))
                << "copying, length " << length << " from offset " << offset;
        }
    }
}

TEST_P(EveryPath, MapsLongRandomTextAsTheCLocaleDoes) {
    for (const Text& text : longTexts()) {
        std::string inPlace = text.given;
        GetParam().upper(inPlace.data(), inPlace.size(), inPlace.data());
        std::string copied(text.given.size(), '\0');
        GetParam().upper(text.given.data(), text.given.size(), copied.data());
        for (const std::string* s : {&inPlace, &copied}) {
            if (*s != text.upper) {
                // The index of the first wrong byte, not a megabyte of text.
                const auto wrong = std::mismatch(s->begin(), s->end(), text.upper.begin()).first;
                FAIL() << (s == &inPlace ? "in place" : "copying") << ", length " << s->size()
                       << ", first wrong byte at " << (wrong - s->begin());
            }
        }
    }
}

std::string pathName(const ::testing::TestParamInfo<Path>& path) {
    return path.param.name;
}

INSTANTIATE_TEST_SUITE_P(AsciiUpper, EveryPath, ::testing::ValuesIn(paths), pathName);

TEST(AsciiUpper, WideCodeUnitsChangeOnlyTheTwentySixLetters) {
    std::u32string s;
    for (char32_t c = 0; c < 0x200; ++c) {
        s.push_back(c);
    }
    s.push_back(U'\U0001F600');
    property::detail::asciiUpperInPlace(s.data(), s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t given = i < 0x200 ? static_cast<char32_t>(i) : U'\U0001F600';
        const char32_t expected = given >= U'a' && given <= U'z' ? given - 32 : given;
        ASSERT_EQ(s[i], expected) << "code unit " << i;
    }
}

// Through the getter-setter, every way in reaches the fast path and stays correct when the
// source is the property's own storage, at lengths inside the short-string buffer, around the
// block sizes and well beyond them.
TEST(AsciiUpper, SettingAPropertyFromItsOwnStorageIsCorrectAtEveryPathLength) {
    std::mt19937 random(3);
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{7}, std::size_t{15}, std::size_t{16}, std::size_t{17},
          std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{100003}}) {
        const std::string original = randomBytes(random, length);
        const std::string expected = expectedUpper(original);

        UpperString fromItself;
        static_cast<std::string&>(fromItself) = original;
        fromItself.set(fromItself);
        EXPECT_EQ(fromItself.get(), expected) << "set(p), length " << length;

        UpperString fromAlias;
        static_cast<std::string&>(fromAlias) = original;
        const std::string& alias = fromAlias;
        fromAlias = alias;
        EXPECT_EQ(fromAlias.get(), expected) << "p = alias, length " << length;

        UpperString movedFromItself;
        static_cast<std::string&>(movedFromItself) = original;
        movedFromItself.set(std::move(static_cast<std::string&>(movedFromItself)));
        EXPECT_EQ(movedFromItself.get(), expected) << "set(std::move(p)), length " << length;

        std::string moved = original;
        const UpperString constructed(std::move(moved));
        EXPECT_EQ(constructed.get(), expected) << "constructed from an rvalue, length " << length;
    }
}

// The constexpr plain path still serves constant evaluation for every code unit type.
constexpr bool upperCasesAtCompileTime() {
    char narrow[] = "az{`@AZ";
    char16_t wide[] = u"az{`@AZ";
    property::detail::asciiUpperInPlace(narrow, 7);
    property::detail::asciiUpperInPlace(wide, 7);
    return narrow[0] == 'A' && narrow[1] == 'Z' && narrow[2] == '{' && narrow[3] == '`' &&
           wide[0] == u'A' && wide[1] == u'Z' && wide[2] == u'{' && wide[6] == u'Z';
}
static_assert(upperCasesAtCompileTime());

}  // namespace
