// Notifying writes: which writes are announced, to whom and with what value.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/notifying.hpp"

namespace {

using property::Connection;
using property::NotifyingGS;
using property::Property;
using property::ScopedConnection;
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

// A notifying property adds one pointer to its value, which finds both its observers and the
// computed properties that read it.
struct IntAndPointer {
    int value;
    void* word;
};
static_assert(sizeof(IntProp) == sizeof(IntAndPointer));
static_assert(sizeof(StringProp) == sizeof(std::string) + sizeof(void*));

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

TEST(NotifyingGS, KeepsMoveOnlyAndLargeObserversIntactAsTheListGrowsAndEndsThemOnce) {
    const auto token = std::make_shared<int>(0);
    std::vector<int> saw;
    {
        IntProp p;
        auto owned = std::make_unique<int>(100);
        p.onWrite([&saw, owned = std::move(owned)](const int& v) { saw.push_back(*owned + v); });
        for (int i = 0; i < 10; ++i) {  // enough to move the entries several times
            const std::array<int, 8> large{i, i, i, i, i, i, i, i};
            p.onWrite([&saw, large, token](const int& v) { saw.push_back(large[7] + v); });
        }
        p.onWrite([](const int& v) { return v; });  // a result is ignored
        p = 1;
        EXPECT_EQ(token.use_count(), 11);
    }
    EXPECT_EQ(saw, (std::vector<int>{101, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(token.use_count(), 1);
}

TEST(NotifyingGS, ANullFunctionPointerConnectsNothing) {
    IntProp p;
    void (*none)(const int&) = nullptr;
    const Connection c = p.onWrite(none);
    EXPECT_FALSE(c);
    EXPECT_FALSE(p.connected(c));
    p = 1;  // calls nothing
    EXPECT_EQ(p, 1);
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

}  // namespace
