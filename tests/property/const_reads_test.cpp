// Reads through get(), the conversions and the output operator work on const properties whenever
// the getter-setter's get() is a const member; a getter-setter without one still serves
// non-const properties.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>

#include "property/box.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support/capture.hpp"

namespace {

using property::Box;
using property::Property;
using test_support::streamed;

template <class P, class = void>
struct has_const_get : std::false_type {};
template <class P>
struct has_const_get<P, std::void_t<decltype(std::declval<const P&>().get())>> : std::true_type {};

TEST(ConstReads, EveryLibraryGetterSetterReadsThroughAConstProperty) {
    const Property<std::string> text(std::string("text"));
    const Property<std::string, property::UpperCaseGS<std::string>> shouted(std::string("loud"));
    const Property<int> number(-4);
    const Property<double> ratio(0.25);
    const Property<Box<int>> boxed(Box<int>(9));
    const Box<int> box(3);

    EXPECT_EQ(text.get(), "text");
    EXPECT_EQ(shouted.get(), "LOUD");
    EXPECT_EQ(number.get(), -4);
    EXPECT_EQ(static_cast<int>(number), -4);
    EXPECT_EQ(static_cast<double>(ratio), 0.25);
    EXPECT_EQ(boxed.get().get(), 9);
    EXPECT_EQ(static_cast<int>(boxed), 9);
    EXPECT_EQ(box.get(), 3);
    EXPECT_EQ(static_cast<int>(box), 3);
    EXPECT_EQ(streamed(text) + streamed(shouted) + streamed(number) + streamed(boxed),
              "textLOUD-49");
}

/// A primitive getter-setter whose get() is not a const member; it counts the reads.
class CountingReadsGS {
public:
    int get() {
        ++reads;
        return value;
    }
    void set(int v) { value = v; }
    int reads = 0;

private:
    int value = 0;
};

static_assert(!has_const_get<Property<int, CountingReadsGS>>::value);
TEST(ConstReads, AGetterSetterWithoutAConstGetServesNonConstProperties) {
    Property<int, CountingReadsGS> p(5);
    const int converted = p;
    std::ostringstream os;
    os << p;
    EXPECT_EQ(p.get(), 5);
    EXPECT_EQ(converted, 5);
    EXPECT_EQ(os.str(), "5");
    EXPECT_EQ(p.reads, 3);
}

}  // namespace
