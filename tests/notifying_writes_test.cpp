// Notifying writes: every way of writing is announced to every observer in connection order,
// and an equal value to write observers only; and the type facts of a notifying property.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/notifying.hpp"

namespace {

using property::Connection;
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
// Compared with a struct rather than a sum because padding counts: with a 4-byte int and an 8-byte
// pointer the members take 12 bytes, but alignment rounds both types up to 16.
static_assert(sizeof(IntProp) == sizeof(IntAndPointer));
static_assert(sizeof(StringProp) == sizeof(std::string) + sizeof(void*));

enum class Write { setCopy, setMove, assignValue, copyAssignProperty, moveAssignProperty };

// Indexed by the numeric value of Write, so the names must stay in the order of the enumerators,
// and a new enumerator needs a name here.
const char* const writeNames[] = {"SetCopy", "SetMove", "AssignValue", "CopyAssignProperty",
                                  "MoveAssignProperty"};

// Makes one write of v to p in the chosen way, so that a single test body can cover all the kinds.
template <class P, class V>
void write(Write how, P& p, const V& v) {
    switch (how) {
        case Write::setCopy:
            p.set(v);
            break;
        case Write::setMove:
            // The temporary copy is an rvalue, which offers set something to move from while the
            // caller's v stays intact for the later comparisons.
            p.set(V(v));
            break;
        case Write::assignValue:
            p = v;
            break;
        case Write::copyAssignProperty: {
            // The source is a separate property with no observers connected here, so whatever is
            // logged comes from the assignment to p.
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

// P is named by the caller and V is deduced from the values, which is why the string cases pass
// std::string and not literals.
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
    // Starts at first, before any observer is connected, so the first write below already repeats
    // the current value.
    P p(first);
    Log log;
    p.onChange(recorder<V>(log, "change"));
    p.onWrite(recorder<V>(log, "write"));
    write(how, p, first);
    write(how, p, second);
    write(how, p, second);
    const std::string s = text(second);
    // With 1 and 2, writing 1 logs only the write, the first 2 logs change and then write, as they
    // were connected, and the second 2 logs only the write.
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
                             // The outer param is GoogleTest's TestParamInfo and its member param
                             // is the Write value; the returned name ends the test's name, so it
                             // must be unique and alphanumeric.
                             return writeNames[static_cast<int>(param.param)];
                         });

}  // namespace
