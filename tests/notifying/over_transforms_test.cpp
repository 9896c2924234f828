// A notifying property over a getter-setter that transforms: a write is announced with the value
// the getter-setters below stored, and to change-only observers when that stored value changed.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "support/notifying.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using property::TransformGS;
using property::UpperCaseGS;
using test_support::Log;
using test_support::recorder;

struct Clamp0To100 {
    constexpr int operator()(int v) const noexcept { return v < 0 ? 0 : v > 100 ? 100 : v; }
};

// Composition: the value announced is the one the getter-setters below stored.
TEST(NotifyingGS, AnnouncesWhatTheGetterSetterBelowStored) {
    Property<int, NotifyingGS<int, TransformGS<int, Clamp0To100>>> percent;
    Property<std::string, NotifyingGS<std::string, UpperCaseGS<std::string>>> shout;
    Log log;
    percent.onWrite(recorder<int>(log, "percent"));
    shout.onWrite(recorder<std::string>(log, "shout"));
    percent = 150;
    percent = -4;
    shout = std::string("hey");
    EXPECT_EQ(log, (Log{"percent=100", "percent=0", "shout=HEY"}));
}

struct ChangeCase {
    int from;
    int write;
    bool announced;
};

// Printed field by field: gtest would otherwise print the bytes, padding (never written) included.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << "from " << c.from << ", write " << c.write << (c.announced ? ", announced" : ", quiet");
}

class OnlyChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(OnlyChanges, AreAnnouncedWhenTheStoredValueDiffers) {
    const auto [from, written, announced] = GetParam();
    Property<int, NotifyingGS<int, TransformGS<int, Clamp0To100>>> p(from);
    Property<std::string, NotifyingGS<std::string, UpperCaseGS<std::string>>> s(
        std::string(static_cast<std::size_t>(from % 5), 'a'));
    int calls = 0;
    p.onChange([&](const int&) { ++calls; });
    s.onChange([&](const std::string&) { ++calls; });
    p = written;
    s = std::string(static_cast<std::size_t>(written % 5), 'a');
    EXPECT_EQ(calls, announced ? 2 : 0);
}

// Strings of from % 5 'a's are upper-cased at construction, so rewriting the same number of
// lower-case letters stores an equal value.
INSTANTIATE_TEST_SUITE_P(Writes, OnlyChanges,
                         ::testing::Values(ChangeCase{3, 3, false}, ChangeCase{3, 4, true},
                                           ChangeCase{100, 100, false}, ChangeCase{0, 0, false},
                                           ChangeCase{1, 2, true}));

TEST(NotifyingGS, ChangeOnlyComparesAfterTheBaseHasStored) {
    Property<int, NotifyingGS<int, TransformGS<int, Clamp0To100>>> p(100);
    Log log;
    p.onChange(recorder<int>(log, "p"));
    p = 150;  // clamps to 100: no change
    p = 99;
    p = 99;
    EXPECT_EQ(log, (Log{"p=99"}));
}

}  // namespace
