// Notifying writes: which writes are announced, to whom and with what value; copies and moves
// carry the value, never the observers.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"

#include "support/notifying.hpp"

namespace {

using property::Connection;
using property::NotifyingGS;
using property::Property;
using property::ScopedConnection;
using property::TransformGS;
using property::UpperCaseGS;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::StringProp;
using test_support::text;

// Copies and moves follow the value type's own traits.
static_assert(std::is_nothrow_move_constructible_v<StringProp>);
static_assert(std::is_nothrow_move_constructible_v<IntProp>);
static_assert(std::is_copy_constructible_v<StringProp> && std::is_copy_assignable_v<StringProp>);
static_assert(std::is_copy_constructible_v<Connection> && std::is_copy_assignable_v<Connection>);
static_assert(!std::is_copy_constructible_v<ScopedConnection>);
static_assert(std::is_nothrow_move_constructible_v<ScopedConnection>);

enum class Write { setCopy, setMove, assignValue, copyAssignProperty, moveAssignProperty };

const char* const writeNames[] = {"SetCopy", "SetMove", "AssignValue", "CopyAssignProperty",
                                  "MoveAssignProperty"};

template <class P, class V>
void write(Write how, P& p, const V& v) {
    switch (how) {
        case Write::setCopy:
            p.set(v);
            break;
        case Write::setMove:
            p.set(V(v));
            break;
        case Write::assignValue:
            p = v;
            break;
        case Write::copyAssignProperty: {
            const P source(v);
            p = source;
            break;
        }
        case Write::moveAssignProperty: {
            P source(v);
            p = std::move(source);
            break;
        }
    }
}

class EveryWrite : public ::testing::TestWithParam<Write> {};

template <class P, class V>
void checkObserversSeeEachWriteInOrder(Write how, const V& first, const V& second) {
    P p;
    Log log;
    p.onWrite(recorder<V>(log, "a"));
    p.onWrite(recorder<V>(log, "b"));
    p.onWrite(recorder<V>(log, "c"));
    write(how, p, first);
    write(how, p, second);
    EXPECT_EQ(log, (Log{"a=" + text(first), "b=" + text(first), "c=" + text(first),
                        "a=" + text(second), "b=" + text(second), "c=" + text(second)}));
    EXPECT_EQ(p.get(), second);
}

TEST_P(EveryWrite, IsAnnouncedToEveryObserverInConnectionOrder) {
    checkObserversSeeEachWriteInOrder<IntProp>(GetParam(), 7, -3);
    checkObserversSeeEachWriteInOrder<StringProp>(GetParam(), std::string("one"),
                                                  std::string("two"));
}

template <class P, class V>
void checkEqualWritesReachOnlyWriteObservers(Write how, const V& first, const V& second) {
    P p(first);
    Log log;
    p.onChange(recorder<V>(log, "change"));
    p.onWrite(recorder<V>(log, "write"));
    write(how, p, first);
    write(how, p, second);
    write(how, p, second);
    const std::string s = text(second);
    EXPECT_EQ(log, (Log{"write=" + text(first), "change=" + s, "write=" + s, "write=" + s}));
}

TEST_P(EveryWrite, OfAnEqualValueReachesWriteObserversButNotChangeObservers) {
    checkEqualWritesReachOnlyWriteObservers<IntProp>(GetParam(), 1, 2);
    checkEqualWritesReachOnlyWriteObservers<StringProp>(GetParam(), std::string("one"),
                                                        std::string("two"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryWrite,
                         ::testing::Values(Write::setCopy, Write::setMove, Write::assignValue,
                                           Write::copyAssignProperty, Write::moveAssignProperty),
                         [](const auto& param) {
                             return writeNames[static_cast<int>(param.param)];
                         });

void freeObserver(const int& v) {
    static_cast<void>(v);
}

TEST(NotifyingGS, AcceptsLambdasFunctionPointersAndStdFunction) {
    IntProp p;
    int lambdaSaw = 0;
    int functionSaw = 0;
    p.onWrite([&](const int& v) { lambdaSaw = v; });
    p.onWrite(&freeObserver);
    p.onWrite(freeObserver);
    p.onWrite(std::function<void(const int&)>([&](const int& v) { functionSaw = v; }));
    p.onWrite([&](int v) { functionSaw += v; });  // by value is fine too
    p = 5;
    EXPECT_EQ(lambdaSaw, 5);
    EXPECT_EQ(functionSaw, 10);
}

TEST(NotifyingGS, ConstructionIsNotAnnouncedAndPropertiesWithoutObserversJustStore) {
    IntProp p(3);
    p = 4;
    EXPECT_EQ(p, 4);
    StringProp s(std::string("x"));
    s.set(std::string("y"));
    EXPECT_EQ(s.get(), "y");
}

TEST(NotifyingGS, WritesThroughTheValuesOwnInterfaceAreNotAnnounced) {
    StringProp s;
    Log log;
    s.onWrite(recorder<std::string>(log, "s"));
    s.append("bypass");
    std::string& raw = s;
    raw += "!";
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s.get(), "bypass!");
}

/// A value type whose own member names could clash with a getter-setter's internals.
struct Document {
    int run = 0;
    int id = 0;
    int list = 0;
    using List = int;
    void write() { ++run; }
    void announce() { ++run; }
    bool operator==(const Document& other) const { return run == other.run; }
};

TEST(NotifyingGS, LeavesTheValuesOwnMemberNamesVisible) {
    Property<Document, NotifyingGS<Document>> doc;
    Property<Document, NotifyingGS<Document>> changes;
    int calls = 0;
    doc.onWrite([&](const Document&) { ++calls; });
    changes.onChange([&](const Document&) { ++calls; });
    doc.write();
    doc.announce();
    changes.write();
    const decltype(doc)::List list = doc.run;
    EXPECT_EQ(list, 2);
    EXPECT_EQ(changes.run, 1);
    EXPECT_EQ(calls, 0);  // the value's own operations bypass the getter-setter
}

// Copies and moves carry the value, never the observers.
TEST(NotifyingGS, CopyAndMoveConstructionCarryTheValueButNoObservers) {
    StringProp original(std::string("value"));
    Log log;
    original.onWrite(recorder<std::string>(log, "original"));

    StringProp copy(original);
    StringProp moved(std::move(copy));
    moved = std::string("new");
    EXPECT_EQ(moved.get(), "new");
    EXPECT_EQ(original.get(), "value");
    EXPECT_TRUE(log.empty());

    original = std::string("still observed");
    EXPECT_EQ(log, (Log{"original=still observed"}));
}

TEST(NotifyingGS, AssignmentFromAnotherPropertyNotifiesOnlyTheTarget) {
    IntProp source(1);
    IntProp target;
    Log log;
    const Connection sourceHandle = source.onWrite(recorder<int>(log, "source"));
    target.onWrite(recorder<int>(log, "target"));

    target = source;
    source = 2;
    target = std::move(source);
    EXPECT_EQ(target, 2);
    EXPECT_EQ(log, (Log{"target=1", "source=2", "target=2"}));
    EXPECT_TRUE(source.connected(sourceHandle));  // a moved-from property keeps its observers

    IntProp& alias = target;
    target = alias;  // a self-assignment is a write too
    EXPECT_EQ(log.back(), "target=2");
    EXPECT_EQ(log.size(), 4U);
}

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
