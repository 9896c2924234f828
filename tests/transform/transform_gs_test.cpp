// The transforming getter-setter: every write through set stores F{}(v), for class and
// primitive value types, on top of any other getter-setter.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "support/capture.hpp"

namespace {

using property::Property;
using property::TransformGS;
using property::UpperCaseGS;
using test_support::streamed;

struct Clamp0To100 {
    constexpr int operator()(int v) const noexcept { return v < 0 ? 0 : v > 100 ? 100 : v; }
};

/// Takes its argument by value, so a moved-in string is trimmed in place without a copy.
struct Trim {
    std::string operator()(std::string s) const {
        const auto first = s.find_first_not_of(" \t");
        if (first == std::string::npos) {
            return {};
        }
        s.erase(s.find_last_not_of(" \t") + 1);
        s.erase(0, first);
        return s;
    }
};

struct Identity {
    template <class V>
    constexpr V operator()(const V& v) const noexcept {
        return v;
    }
};

using Percent = Property<int, TransformGS<int, Clamp0To100>>;
using Trimmed = Property<std::string, TransformGS<std::string, Trim>>;

static_assert(sizeof(Percent) == sizeof(int));
static_assert(sizeof(Trimmed) == sizeof(std::string));
static_assert(sizeof(Property<double, TransformGS<double, Identity>>) == sizeof(double));

// Reads and writes are usable in constant expressions when F and the value type allow it.
static_assert(Percent(150).get() == 100);
static_assert(Percent(-1) == 0);

// noexcept follows F and the base getter-setter.
static_assert(noexcept(std::declval<Percent&>().set(1)));
static_assert(!noexcept(std::declval<Trimmed&>().set(std::string())));

template <class P, class V>
struct WaysIn {
    /// The value stored by each of the four writes that go through set.
    static std::vector<V> stored(const V& given) {
        P viaSetCopy;
        viaSetCopy.set(given);
        P viaSetMove;
        viaSetMove.set(V(given));
        const P viaConstructor(given);
        P viaAssignment;
        viaAssignment = given;
        return {viaSetCopy.get(), viaSetMove.get(), viaConstructor.get(), viaAssignment.get()};
    }
};

struct ClampCase {
    int given;
    int stored;
};

class Clamping : public ::testing::TestWithParam<ClampCase> {};

TEST_P(Clamping, EveryWriteThroughSetStoresTheClampedValue) {
    const auto [given, expected] = GetParam();
    for (const int stored : WaysIn<Percent, int>::stored(given)) {
        EXPECT_EQ(stored, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Percentages, Clamping,
                         ::testing::Values(ClampCase{-5, 0}, ClampCase{0, 0}, ClampCase{42, 42},
                                           ClampCase{100, 100}, ClampCase{101, 100},
                                           ClampCase{-2147483647 - 1, 0},
                                           ClampCase{2147483647, 100}));

struct TrimCase {
    std::string given;
    std::string stored;
};

// Printed as text: gtest would otherwise print the strings' bytes, unused buffer included.
void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << '"' << c.given << "\" -> \"" << c.stored << '"';
}

class Trimming : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trimming, EveryWriteThroughSetStoresTheTrimmedTextAndLeavesTheSourceAlone) {
    const std::string given = GetParam().given;
    for (const std::string& stored : WaysIn<Trimmed, std::string>::stored(given)) {
        EXPECT_EQ(stored, GetParam().stored);
    }
    EXPECT_EQ(given, GetParam().given);
}

INSTANTIATE_TEST_SUITE_P(Names, Trimming,
                         ::testing::Values(TrimCase{"  Ada  ", "Ada"}, TrimCase{"Ada", "Ada"},
                                           TrimCase{"", ""}, TrimCase{" \t ", ""},
                                           TrimCase{"\tAda Lovelace ", "Ada Lovelace"}));

TEST(TransformGS, PrimitivePropertyKeepsItsValueInterface) {
    Percent p(7);
    int asInt = p;
    (p = 250) = 30;  // assignment returns the property, and the second write is clamped too
    EXPECT_EQ(asInt, 7);
    EXPECT_EQ(p, 30);
    EXPECT_EQ(streamed(p), "30");
}

TEST(TransformGS, ClassPropertyKeepsItsValueInterface) {
    Trimmed name(std::string("  Ada "));
    const std::string returned = (name = std::string(" Grace "));
    EXPECT_EQ(returned, "Grace");
    EXPECT_EQ(name.size(), 5U);
    EXPECT_EQ(streamed(name), "Grace");
}

TEST(TransformGS, WritesThatBypassSetAreStoredAsGiven) {
    Trimmed name;
    std::string& raw = name;
    raw = "  spaces kept  ";
    EXPECT_EQ(name.get(), "  spaces kept  ");
    name.append(" ");
    EXPECT_EQ(name.get(), "  spaces kept   ");

    Trimmed other;
    other = name;  // copy assignment copies the stored value
    EXPECT_EQ(other.get(), "  spaces kept   ");
}

/// Counts its copies, so a test can see that a moved-in value is never copied.
struct Counted {
    static inline int copies = 0;
    int value = 0;
    Counted() = default;
    explicit Counted(int v) : value(v) {}
    Counted(const Counted& o) : value(o.value) { ++copies; }
    Counted(Counted&&) noexcept = default;
    Counted& operator=(const Counted& o) {
        value = o.value;
        ++copies;
        return *this;
    }
    Counted& operator=(Counted&&) noexcept = default;
    ~Counted() = default;
};

struct DoubleIt {
    Counted operator()(Counted c) const {
        c.value *= 2;
        return c;
    }
};

TEST(TransformGS, MovedInValueReachesTheTransformAndTheStorageWithoutACopy) {
    Property<Counted, TransformGS<Counted, DoubleIt>> p;
    Counted::copies = 0;
    p.set(Counted(21));
    EXPECT_EQ(Counted::copies, 0);
    p = Counted(5);  // assignment returns get(), which copies once
    EXPECT_EQ(Counted::copies, 1);
    EXPECT_EQ(static_cast<const Counted&>(p).value, 10);
}

struct ThrowOnEmpty {
    std::string operator()(const std::string& s) const {
        if (s.empty()) {
            throw std::invalid_argument("empty");
        }
        return s;
    }
};

TEST(TransformGS, ExceptionFromTheTransformLeavesTheValueUnchanged) {
    Property<std::string, TransformGS<std::string, ThrowOnEmpty>> p(std::string("kept"));
    EXPECT_THROW(p.set(std::string()), std::invalid_argument);
    EXPECT_THROW(p = std::string(), std::invalid_argument);
    EXPECT_EQ(p.get(), "kept");
}

// Composition: each getter-setter hands what it stores to the one it builds on.
using TrimmedUpper =
    Property<std::string, TransformGS<std::string, Trim, UpperCaseGS<std::string>>>;
static_assert(sizeof(TrimmedUpper) == sizeof(std::string));

struct Halve {
    constexpr int operator()(int v) const noexcept { return v / 2; }
};

TEST(TransformGS, StacksOnAnotherGetterSetter) {
    TrimmedUpper name(std::string("  Ada Lovelace "));
    EXPECT_EQ(name.get(), "ADA LOVELACE");

    // The outer transform runs first: 300 halves to 150, then clamps to 100.
    Property<int, TransformGS<int, Halve, TransformGS<int, Clamp0To100>>> halvedThenClamped(300);
    Property<int, TransformGS<int, Clamp0To100, TransformGS<int, Halve>>> clampedThenHalved(300);
    EXPECT_EQ(halvedThenClamped, 100);
    EXPECT_EQ(clampedThenHalved, 50);
}

enum class Level { low, mid, high };
struct AtMostMid {
    constexpr Level operator()(Level l) const noexcept { return l == Level::high ? Level::mid : l; }
};

TEST(TransformGS, WorksForEnumerationsAndFloatingPoint) {
    Property<Level, TransformGS<Level, AtMostMid>> level(Level::high);
    EXPECT_EQ(level.get(), Level::mid);

    struct NonNegative {
        double operator()(double d) const noexcept { return d < 0 ? 0.0 : d; }
    };
    Property<double, TransformGS<double, NonNegative>> d(-1.5);
    EXPECT_EQ(static_cast<double>(d), 0.0);
    d = 2.5;
    EXPECT_EQ(static_cast<double>(d), 2.5);
}

#if __cplusplus >= 202002L
TEST(TransformGS, AcceptsTheTypeOfACapturelessLambdaFromCxx20) {
    using Lower = decltype([](std::string s) {
        for (char& c : s) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return s;
    });
    Property<std::string, TransformGS<std::string, Lower>> p(std::string("MiXeD"));
    EXPECT_EQ(p.get(), "mixed");
}
#endif

}  // namespace
