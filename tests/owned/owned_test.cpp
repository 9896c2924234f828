// Owner-only writes beyond the table of getter-setters: observers and trySet of an owned property,
// reading, compound assignment and hashing, and what owner-only writes do not close.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/owned.hpp"

namespace {

using property::AtomicGS;
using property::DefaultGS;
using property::NotifyingGS;
using property::OnInvalid;
using property::Owned;
using property::PrimitiveGS;
using property::Property;
using property::TransformGS;
using property::ValidatingGS;
using test_support::CanAddAssign;
using test_support::CanIncrement;
using test_support::CanReadJson;
using test_support::CanSet;
using test_support::CanTrySet;
using test_support::Clamp0To100;
using test_support::Holder;
using test_support::NonNegative;

/// A model whose level anyone may watch and only the model may change.
class Model {
public:
    Owned<Model, int, NotifyingGS<int>> level;
    Owned<Model, int, ValidatingGS<int, NonNegative, OnInvalid::reject>> count;

    void raise() { level = level + 1; }
    void copyLevelFrom(const Model& other) { level = other.level; }
    bool tryCount(int v) { return count.trySet(v); }
};

TEST(OwnedNotifyingProperty, OutsidersConnectObserversAndAreToldTheOwnersWrites) {
    Model model;
    std::vector<int> told;
    model.level.onWrite([&told](const int& v) { told.push_back(v); });
    model.raise();
    model.raise();
    Model other;
    other.raise();
    model.copyLevelFrom(other);  // copy assignment is a write too
    EXPECT_EQ(told, (std::vector<int>{1, 2, 1}));
}

TEST(OwnedValidatingProperty, TheOwnerTriesValuesThatOutsidersCannot) {
    Model model;
    EXPECT_TRUE(model.tryCount(3));
    EXPECT_FALSE(model.tryCount(-3));
    EXPECT_EQ(model.count, 3);
    using Count = decltype(model.count);
    static_assert(!CanTrySet<Count, int>::value && !CanSet<Count, int>::value);
}

TEST(OwnedProperty, ReadsAsItsValueDoes) {
    Holder<std::string, DefaultGS<std::string>> h(std::string("ada"));
    const std::string& view = h.value;
    EXPECT_EQ(view.size(), 3U);
    EXPECT_EQ(h.value.size(), 3U);
    EXPECT_TRUE(h.value == std::string("ada"));
    EXPECT_TRUE(h.value == "ada");
    EXPECT_TRUE(h.value < std::string("bob"));
    EXPECT_TRUE(h.value == std::string_view("ada"));
    EXPECT_TRUE(std::string_view("ada") == h.value);
    const Holder<std::string, DefaultGS<std::string>> other(std::string("bob"));
    EXPECT_TRUE(h.value == h.value);
    EXPECT_TRUE(h.value != other.value && h.value < other.value);
    EXPECT_TRUE(h.value != Property<std::string>(std::string("bob")));

    const Holder<int, PrimitiveGS<int>> n(7);
    const int copy = n.value;
    EXPECT_EQ(copy + n.value, 14);
    EXPECT_TRUE(n.value == 7);
}

/// A counter: compound assignment and increments are writes its owner alone makes.
class Counter {
public:
    Owned<Counter, int> count;
    Owned<Counter, int, AtomicGS<int>> shared;
    Owned<Counter, int, TransformGS<int, Clamp0To100>> percent;
    Owned<Counter, std::string> text;

    int step() {
        count += 5;
        ++count;
        count *= 2;
        const int before = count--;
        shared += 3;
        // cppcheck-suppress postfixOperator ; the postfix form is the one tested
        shared++;
        percent += 150;
        text += "ab";
        text += 'c';
        return before;
    }
};

TEST(OwnedProperty, TheOwnerUsesCompoundAssignmentAndIncrementsThroughTheGetterSetter) {
    Counter c;
    EXPECT_EQ(c.step(), 12);
    EXPECT_EQ(c.count, 11);
    EXPECT_EQ(c.shared, 4);
    EXPECT_EQ(c.percent, 100);
    EXPECT_EQ(c.text, "abc");
    // Outside, they are refused where the property has them, class types included.
    static_assert(CanAddAssign<Property<int>, int>::value && CanIncrement<Property<int>>::value);
    static_assert(!CanAddAssign<decltype(c.count), int>::value);
    static_assert(!CanIncrement<decltype(c.shared)>::value);
    static_assert(CanAddAssign<Property<std::string>, const char*>::value);
    static_assert(!CanAddAssign<decltype(c.text), const char*>::value);
    static_assert(CanReadJson<Property<int>>::value && !CanReadJson<decltype(c.count)>::value);
}

TEST(OwnedProperty, HashesAsItsValue) {
    const Holder<std::string, DefaultGS<std::string>> h(std::string("ada"));
    EXPECT_EQ(std::hash<decltype(h.value)>{}(h.value), std::hash<std::string>{}("ada"));
    struct Unhashable {};
    static_assert(!std::is_default_constructible_v<std::hash<Owned<Model, Unhashable>>>);
}

// What owner-only writes do not close, so that the documentation's warning stays true: a
// class-type property is its value, whose own operations and references are public.
static_assert(std::is_convertible_v<Owned<Model, std::string>&, std::string&>);
static_assert(std::is_swappable_v<Owned<Model, std::string>>);  // std::string's own swap
// A primitive property has no such way in.
static_assert(!std::is_convertible_v<Owned<Model, int>&, int&>);

}  // namespace
