// The demonstration's own classes and helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo.hpp"
#include "support/capture.hpp"

namespace {

using test_support::countOf;
using test_support::CoutCapture;

// Checks the demonstration's helpers and classes by what they return and what they print. Output
// checks hold a CoutCapture while the code runs, then compare its text or count a message in it,
// so the capture has to exist before the first object that prints. The Widget messages tell a
// copying read from direct access, and static assertions hold the properties to the size of their
// values.
struct Join {
    std::vector<std::string> items;
    std::string joined;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the expected text when a
// case fails, instead of the raw bytes of the struct.
void PrintTo(const Join& join, std::ostream* os) {
    *os << '"' << join.joined << '"';
}

class JoinWithCommas : public ::testing::TestWithParam<Join> {};

TEST_P(JoinWithCommas, SeparatesElementsWithACommaAndASpace) {
    EXPECT_EQ(demo::joinWithCommas(GetParam().items), GetParam().joined);
    const property::Property<std::vector<std::string>> asProperty(GetParam().items);
    EXPECT_EQ(demo::joinWithCommas(asProperty), GetParam().joined);
}

// An empty vector and a vector of one empty string both give "", while two empty strings give ",
// ": separators depend on the number of elements, not on their content.
INSTANTIATE_TEST_SUITE_P(Containers, JoinWithCommas,
                         ::testing::Values(Join{{}, ""}, Join{{"one"}, "one"}, Join{{""}, ""},
                                           Join{{"one", "two", "three"}, "one, two, three"},
                                           Join{{"", ""}, ", "}));

TEST(EmitNewlines, WritesExactlyTheRequestedNewlines) {
    for (const std::size_t n : {0U, 1U, 2U, 5U}) {
        // A fresh capture for each count, so that the newlines of earlier rounds don't add up.
        const CoutCapture capture;
        demo::emitNewlines(n);
        EXPECT_EQ(capture.text(), std::string(n, '\n'));
    }
    const CoutCapture capture;
    demo::emitNewline();
    EXPECT_EQ(capture.text(), "\n");
}

TEST(Widget, AnnouncesCreationAndEachCopyMadeByGet) {
    const CoutCapture capture;
    demo::Test test;
    demo::Widget widget;
    widget.name.set("Fred");
    test.widgetProp.set(widget);
    // One Widget lives inside `test` and the other is the local one; the exact match also shows
    // that `set` printed nothing.
    EXPECT_EQ(capture.text(), "\n  creating Widget\n  creating Widget");

    const std::string first = test.widgetProp.get().name.get();
    const std::string second = test.widgetProp.get().name.get();
    EXPECT_EQ(first, "Fred");
    EXPECT_EQ(second, "Fred");
    EXPECT_EQ(countOf(capture.text(), "\n  copying Widget"), 2);
}

TEST(Widget, TheHolderKeepsItsOwnCopy) {
    const CoutCapture capture;
    demo::Test test;
    demo::Widget widget;
    widget.name.set("Fred");
    test.widgetProp.set(widget);
    // Changes the local widget only after it was stored, so a holder that merely referred to it
    // would now read "George".
    widget.name = std::string("George");
    EXPECT_EQ(test.widgetProp.name.get(), "Fred");

    // Binds to the stored string itself, so the assignment below changes the property without a
    // call to `set`.
    std::string& testStr2 = test.widgetProp.name;
    testStr2 = "Charley";
    EXPECT_EQ(test.widgetProp.name.get(), "Charley");
    EXPECT_EQ(countOf(capture.text(), "copying Widget"), 0);
}

// Every property the demonstration uses occupies exactly the storage of its value.
static_assert(sizeof(property::Property<demo::Widget>) == sizeof(demo::Widget));
static_assert(sizeof(demo::TR) == sizeof(std::string));
static_assert(sizeof(demo::Test2) ==
              sizeof(std::vector<std::string>) + sizeof(std::shared_ptr<std::vector<std::string>>));

TEST(Test2, StartsAsTheOnlyOwnerOfAnEmptyVectorSharedByItsCopies) {
    demo::Test2 test2;
    ASSERT_NE(test2.sPtrVecOfStr, nullptr);
    EXPECT_TRUE(test2.sPtrVecOfStr->empty());
    // Has to be checked before `copy` exists, which adds a second owner.
    EXPECT_EQ(test2.sPtrVecOfStr.use_count(), 1);

    const auto copy = test2.sPtrVecOfStr.get();
    copy->push_back("1");
    test2.sPtrVecOfStr->push_back("2");
    EXPECT_EQ(demo::joinWithCommas(*test2.sPtrVecOfStr), "1, 2");
}

TEST(Test, PrimitiveMembersStartAtZero) {
    // Keeps the message of the Widget inside `test` out of the test log.
    const CoutCapture capture;
    const demo::Test test;
    EXPECT_EQ(test.intProp.get(), 0);
    EXPECT_EQ(test.doubleProp.get(), 0.0);
}

}  // namespace
