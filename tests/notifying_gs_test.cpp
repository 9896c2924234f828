// The notifying getter-setter: observers are called in order after every write through it,
// survive being disconnected, connected or written to from inside a notification, and are
// never copied or moved with the value.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"

namespace {

using property::Connection;
using property::NotifyingGS;
using property::Property;
using property::ScopedConnection;
using property::TransformGS;
using property::UpperCaseGS;

using IntProp = Property<int, NotifyingGS<int>>;
using StringProp = Property<std::string, NotifyingGS<std::string>>;

// Copies and moves follow the value type's own traits.
static_assert(std::is_nothrow_move_constructible_v<StringProp>);
static_assert(std::is_nothrow_move_constructible_v<IntProp>);
static_assert(std::is_copy_constructible_v<StringProp> && std::is_copy_assignable_v<StringProp>);
static_assert(std::is_copy_constructible_v<Connection> && std::is_copy_assignable_v<Connection>);
// Two owners of one connection would both try to end it, so ownership can move but not be copied.
// The plain Connection handle above owns nothing and copies freely.
static_assert(!std::is_copy_constructible_v<ScopedConnection>);
static_assert(std::is_nothrow_move_constructible_v<ScopedConnection>);

/// What observers saw, as "name=value" in call order.
using Log = std::vector<std::string>;

template <class V>
std::string text(const V& v) {
    // The branch has to be chosen at compile time, because std::to_string has no overload for
    // std::string and the other branch would not compile for it.
    if constexpr (std::is_same_v<V, std::string>) {
        return v;
    } else {
        return std::to_string(v);
    }
}

/// An observer that appends "name=value" to `log`.
template <class V>
auto recorder(Log& log, std::string name) {
    // The name is owned by the observer but the log is held by reference, so the log must still
    // exist whenever a write can call it.
    return [&log, name = std::move(name)](const V& v) { log.push_back(name + "=" + text(v)); };
}

// The enumerators index writeNames, so both lists must keep the same order and length.
enum class Write { setCopy, setMove, assignValue, copyAssignProperty, moveAssignProperty };

const char* const writeNames[] = {"SetCopy", "SetMove", "AssignValue", "CopyAssignProperty",
                                  "MoveAssignProperty"};

template <class P, class V>
void write(Write how, P& p, const V& v) {
    // Each way of writing stores the same v and should therefore be announced identically. The
    // callers compare one expected log against all of them.
    switch (how) {
        case Write::setCopy:
            p.set(v);
            break;
        case Write::setMove:
            // The fresh V is an rvalue, which selects the moving overload of set() and leaves the
            // caller's v intact for the comparison.
            p.set(V(v));
            break;
        case Write::assignValue:
            p = v;
            break;
        case Write::copyAssignProperty: {
            // The source is a separate property without observers, so whatever reaches the log
            // comes from the target p.
            const P source(v);
            p = source;
            break;
        }
        case Write::moveAssignProperty: {
            P source(v);
            // Moves from a property rather than from a bare value, which exercises the property's
            // own move assignment.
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
    // With 7 and then -3 the log reads a=7, b=7, c=7, a=-3, b=-3, c=-3: the first write reaches
    // everyone before the second begins.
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
    // Starting at the first value makes the first write below an equal one.
    P p(first);
    Log log;
    // Connected before the write observer, so "change" comes first in a round that reaches both.
    p.onChange(recorder<V>(log, "change"));
    p.onWrite(recorder<V>(log, "write"));
    write(how, p, first);
    write(how, p, second);
    write(how, p, second);
    const std::string s = text(second);
    // Starting at 1, the writes 1, 2, 2 give write=1, then change=2 and write=2, then write=2. The
    // change observer is silent on the first and last, where the value stays the same.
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
                             // The result becomes part of the test's name, for which googletest
                             // accepts only letters, digits and underscores.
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
    // Passed once as an explicit pointer and once by its bare name, since a template parameter may
    // deduce the two differently.
    p.onWrite(&freeObserver);
    p.onWrite(freeObserver);
    p.onWrite(std::function<void(const int&)>([&](const int& v) { functionSaw = v; }));
    // Depends on running after the std::function above: that one sets functionSaw to 5 and this
    // one adds 5, giving the 10 checked below. Another order or a skipped call would give a
    // different number.
    p.onWrite([&](int v) { functionSaw += v; });  // by value is fine too
    p = 5;
    EXPECT_EQ(lambdaSaw, 5);
    EXPECT_EQ(functionSaw, 10);
}

TEST(NotifyingGS, ConstructionIsNotAnnouncedAndPropertiesWithoutObserversJustStore) {
    // An observer can only be connected to a property that already exists, so the initial value
    // has nobody to reach.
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
    // The property converts to a plain reference to its stored string. A change made through that
    // reference never passes through set() or assignment, so no observer hears of it.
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
    // Compares run alone, so documents that differ only in id or list count as equal.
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
    // Both the alias and the member must resolve to Document's own. A getter-setter member of the
    // same name would hide them, and then this line would not compile or would read something
    // else. One write() and one announce() make run 2.
    const decltype(doc)::List list = doc.run;
    EXPECT_EQ(list, 2);
    EXPECT_EQ(changes.run, 1);
    EXPECT_EQ(calls, 0);  // the value's own operations bypass the getter-setter
}

TEST(NotifyingGS, DisconnectEndsOnlyItsOwnObserverAndIsHarmlessToRepeat) {
    IntProp p;
    IntProp other;
    Log log;
    const Connection a = p.onWrite(recorder<int>(log, "a"));
    const Connection b = p.onWrite(recorder<int>(log, "b"));
    const Connection elsewhere = other.onWrite(recorder<int>(log, "other"));
    // connected() answers for this property only, so a live handle issued by other is still false
    // here.
    EXPECT_TRUE(p.connected(a));
    EXPECT_FALSE(p.connected(elsewhere));
    EXPECT_NE(a, b);

    p.disconnect(a);
    p.disconnect(a);          // twice
    p.disconnect(elsewhere);  // another property's handle
    // A default handle names no connection, so disconnecting it must leave b attached.
    p.disconnect(Connection());
    p = 1;
    other = 2;
    EXPECT_EQ(log, (Log{"b=1", "other=2"}));
    EXPECT_FALSE(p.connected(a));
    EXPECT_TRUE(p.connected(b));
    EXPECT_FALSE(Connection());
    // The handle remains true although its observer is gone. Use connected() to ask about the
    // connection itself.
    EXPECT_TRUE(a);

    IntProp never;
    never.disconnect(b);  // a property that never had observers
    EXPECT_FALSE(never.connected(b));
}

TEST(ScopedConnection, EndsItsConnectionWhenDestroyedOrReset) {
    IntProp p;
    Log log;
    {
        const ScopedConnection scoped = p.scopedOnWrite(recorder<int>(log, "scoped"));
        // The only write inside the owner's lifetime, and so the only one its observer logs.
        p = 1;
    }
    p = 2;

    // Adopts a connection made with plain onWrite. The property is passed too, because ending the
    // connection needs both.
    ScopedConnection adopted(p, p.onWrite(recorder<int>(log, "adopted")));
    EXPECT_TRUE(p.connected(adopted.connection()));
    p = 3;
    adopted.reset();
    adopted.reset();
    p = 4;
    EXPECT_EQ(log, (Log{"scoped=1", "adopted=3"}));
}

TEST(ScopedConnection, MovesOwnershipAndReleaseKeepsTheConnection) {
    IntProp p;
    Log log;
    ScopedConnection first = p.scopedOnWrite(recorder<int>(log, "first"));
    ScopedConnection second = p.scopedOnWrite(recorder<int>(log, "second"));
    ScopedConnection moved(std::move(first));
    EXPECT_FALSE(first.connection());
    p = 1;
    // Assigning over an owner first has to end what it held, otherwise "first" would stay
    // connected with no one left to end it. That is why the write of 2 logs only "second=2".
    moved = std::move(second);  // ends "first", now owns "second"
    p = 2;
    // Takes the handle out without ending the connection. The owner destroyed on the next line is
    // empty, so the write of 3 is still observed.
    const Connection kept = moved.release();
    { const ScopedConnection gone(std::move(moved)); }
    p = 3;
    EXPECT_TRUE(p.connected(kept));
    EXPECT_EQ(log, (Log{"first=1", "second=1", "second=2", "second=3"}));
}

TEST(ScopedConnection, OutlivingItsPropertyIsHarmless) {
    ScopedConnection scoped;
    {
        IntProp p;
        scoped = p.scopedOnWrite([](const int&) {});
    }
    // The property was destroyed with its block, so this must cope with a connection whose
    // property no longer exists.
    scoped.reset();
    EXPECT_FALSE(scoped.connection());
}

// Reentrancy: what an observer does to the observer list during a notification. Each case runs
// on a property used from one thread and on one over a thread-safe base, whose bookkeeping is
// kept per thread instead.
using SharedIntProp = Property<int, NotifyingGS<int, property::AtomicGS<int>>>;

/// What an observer may do to the property it observes, whatever the property's type.
struct ListOps {
    // The property's type is hidden behind std::function, so one table of cases can run against
    // both IntProp and SharedIntProp.
    std::function<void(Connection)> disconnect;
    std::function<Connection(std::function<void(const int&)>)> connect;
};

template <class P>
ListOps listOpsOf(P& p) {
    // Both functions hold the property by reference, so a ListOps must not be used after its
    // property is gone.
    return {[&p](Connection c) { p.disconnect(c); },
            [&p](std::function<void(const int&)> f) { return p.onWrite(f); }};
}

struct Reentry {
    const char* name;
    // Called by observer "b" on the first write, with the handles of a, b and c.
    std::function<void(const ListOps&, Connection, Connection, Connection, Log&)> act;
    Log expected;  // what two writes, 1 then 2, leave in the log
};

void PrintTo(const Reentry& r, std::ostream* os) {
    *os << r.name;
}

template <class P>
Log runReentry(const Reentry& reentry) {
    P p;
    Log log;
    const ListOps ops = listOpsOf(p);
    // The handles are declared before the observers because b's lambda refers to all three. They
    // are filled in before the first write, so the action gets valid ones.
    Connection a;
    Connection b;
    Connection c;
    bool acted = false;
    a = p.onWrite(recorder<int>(log, "a"));
    b = p.onWrite([&](const int& v) {
        log.push_back("b=" + text(v));
        // The action runs on the first write only. The second write then shows the list that the
        // action left behind.
        if (!acted) {
            acted = true;
            reentry.act(ops, a, b, c, log);
        }
    });
    c = p.onWrite(recorder<int>(log, "c"));
    // The first write shows how a change affects the round already under way, the second how it
    // affects later rounds.
    p = 1;
    p = 2;
    return log;
}

class ObserverListChangedDuringNotification : public ::testing::TestWithParam<Reentry> {};

TEST_P(ObserverListChangedDuringNotification, NeitherSkipsNorRepeatsAnyoneElse) {
    // The same expected log must hold for both kinds of bookkeeping, so a difference between them
    // fails one of the two lines.
    EXPECT_EQ(runReentry<IntProp>(GetParam()), GetParam().expected);
    EXPECT_EQ(runReentry<SharedIntProp>(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObserverListChangedDuringNotification,
    ::testing::Values(Reentry{"SelfDisconnect",
                              [](const ListOps& p, Connection, Connection b, Connection, Log&) {
                                  // The observer ends its own connection while running. Closing
                                  // the gap in the list at once could move c into b's place and
                                  // skip it, so c=1 checks that c still gets its turn.
                                  p.disconnect(b);
                              },
                              {"a=1", "b=1", "c=1", "a=2", "c=2"}},
                      Reentry{"DisconnectEarlier",
                              [](const ListOps& p, Connection a, Connection, Connection, Log&) {
                                  // Here a has already been called. Removing an entry before the
                                  // current position must not shift the walk past c.
                                  p.disconnect(a);
                              },
                              {"a=1", "b=1", "c=1", "b=2", "c=2"}},
                      Reentry{"DisconnectLater",
                              [](const ListOps& p, Connection, Connection, Connection c, Log&) {
                                  // c has not had its turn yet and must not get one any more, so
                                  // even c=1 is missing.
                                  p.disconnect(c);
                              },
                              {"a=1", "b=1", "a=2", "b=2"}},
                      Reentry{"DisconnectEveryone",
                              [](const ListOps& p, Connection a, Connection b, Connection c, Log&) {
                                  // With every connection ended, the running observer included,
                                  // the round stops after b and the write of 2 logs nothing.
                                  p.disconnect(a);
                                  p.disconnect(b);
                                  p.disconnect(c);
                              },
                              {"a=1", "b=1"}},
                      Reentry{"ConnectAnother",
                              [](const ListOps& p, Connection, Connection, Connection, Log& log) {
                                  // A new observer does not join the round in progress. It misses
                                  // the value 1 and is called last for 2.
                                  p.connect(recorder<int>(log, "d"));
                              },
                              {"a=1", "b=1", "c=1", "a=2", "b=2", "c=2", "d=2"}},
                      Reentry{"ConnectManyForcingTheListToGrow",
                              [](const ListOps& p, Connection, Connection b, Connection, Log& log) {
                                  // Adding this many observers while b is still running makes the
                                  // list grow under the notification. They log nothing, so the
                                  // expected log shows only a, b, c and d.
                                  for (int i = 0; i < 100; ++i) {
                                      p.connect([](const int&) {});
                                  }
                                  p.connect(recorder<int>(log, "d"));
                                  p.disconnect(b);
                              },
                              {"a=1", "b=1", "c=1", "a=2", "c=2", "d=2"}},
                      Reentry{"ConnectThenDisconnectTheNewOne",
                              [](const ListOps& p, Connection, Connection, Connection, Log& log) {
                                  // The connection is ended before it has ever been called, so "d"
                                  // appears in neither round.
                                  p.disconnect(p.connect(recorder<int>(log, "d")));
                              },
                              {"a=1", "b=1", "c=1", "a=2", "b=2", "c=2"}},
                      Reentry{"DisconnectThenReconnectItself",
                              [](const ListOps& p, Connection, Connection b, Connection, Log& log) {
                                  p.disconnect(b);
                                  // Reconnecting makes a new connection at the end of the list.
                                  // The replacement is therefore called after c and only from the
                                  // second write on.
                                  p.connect(recorder<int>(log, "b2"));
                              },
                              {"a=1", "b=1", "c=1", "a=2", "c=2", "b2=2"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A property with exactly one observer calls it straight from the write. Whatever that observer
// does to the property, later writes must find the list as if it had been one of several.
struct LoneReentry {
    // Used as the test's name suffix and, through PrintTo, as the printed parameter.
    const char* name;
    // Called by the lone observer on the first write, with its own handle.
    std::function<void(const ListOps&, Connection, Log&)> act;
    Log expected;  // what three writes, 1, 2 and 3, leave in the log
};

void PrintTo(const LoneReentry& r, std::ostream* os) {
    *os << r.name;
}

template <class P>
Log runLoneReentry(const LoneReentry& reentry) {
    P p;
    Log log;
    const ListOps ops = listOpsOf(p);
    Connection self;
    bool acted = false;
    // The handle is assigned when onWrite returns, which is before any write, so the lambda reads
    // a valid one through its reference.
    self = p.onWrite([&](const int& v) {
        log.push_back("lone=" + text(v));
        if (!acted) {
            acted = true;
            reentry.act(ops, self, log);
        }
    });
    // Three writes, so the list is checked twice after the action: once right after it and once
    // more when things have settled.
    for (const int v : {1, 2, 3}) {
        try {
            p = v;
        } catch (const std::runtime_error& e) {
            // Putting the exception's text into the log shows where it reached the writer and lets
            // the loop go on with the next value.
            log.push_back(e.what());
        }
    }
    return log;
}

class LoneObserverChangesThings : public ::testing::TestWithParam<LoneReentry> {};

TEST_P(LoneObserverChangesThings, LaterWritesReachExactlyTheObserversLeft) {
    // Both property types must leave the same log, whether the bookkeeping is kept in the property
    // or per thread.
    EXPECT_EQ(runLoneReentry<IntProp>(GetParam()), GetParam().expected);
    EXPECT_EQ(runLoneReentry<SharedIntProp>(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoneObserverChangesThings,
    ::testing::Values(
        LoneReentry{
            "Nothing", [](const ListOps&, Connection, Log&) {}, {"lone=1", "lone=2", "lone=3"}},
        LoneReentry{"SelfDisconnect",
                    [](const ListOps& p, Connection self, Log&) { p.disconnect(self); },
                    {"lone=1"}},
        LoneReentry{
            "ConnectAnother",
            [](const ListOps& p, Connection, Log& log) { p.connect(recorder<int>(log, "d")); },
            {"lone=1", "lone=2", "d=2", "lone=3", "d=3"}},
        LoneReentry{"ConnectThenDisconnectTheNewOne",
                    [](const ListOps& p, Connection, Log& log) {
                        // The list goes from one observer to two and back while the one is being
                        // called. It has to remain the only one called for 2 and 3.
                        p.disconnect(p.connect(recorder<int>(log, "d")));
                    },
                    {"lone=1", "lone=2", "lone=3"}},
        LoneReentry{"DisconnectThenReconnectItself",
                    [](const ListOps& p, Connection self, Log& log) {
                        // Ends the connection whose function is still running, then adds a new
                        // one. The new observer starts with the write of 2, giving again=2 and
                        // again=3.
                        p.disconnect(self);
                        p.connect(recorder<int>(log, "again"));
                    },
                    {"lone=1", "again=2", "again=3"}},
        LoneReentry{"Throw",
                    [](const ListOps&, Connection, Log&) { throw std::runtime_error("threw"); },
                    {"lone=1", "threw", "lone=2", "lone=3"}},
        LoneReentry{"ConnectAnotherThenThrow",
                    [](const ListOps& p, Connection, Log& log) {
                        // The connection is made before the exception leaves the observer and must
                        // survive it, so "d" is called from the write of 2 on.
                        p.connect(recorder<int>(log, "d"));
                        throw std::runtime_error("threw");
                    },
                    {"lone=1", "threw", "lone=2", "d=2", "lone=3", "d=3"}}),
    [](const auto& param) { return std::string(param.param.name); });

template <class P, class V>
void checkLoneObserverWriting(const V& first, const V& nested, const V& later) {
    // Runs the same scenario twice, with the observer returning normally and then throwing after
    // its nested write. Each run starts with a new property and log.
    for (const bool thenThrow : {false, true}) {
        P p;
        Log log;
        p.onWrite([&](const V& v) {
            log.push_back("lone=" + text(v));
            // Only the first value triggers a nested write, otherwise announcing the nested value
            // would write again without end.
            if (v == first) {
                p = nested;
                // Logged inside the observer: the new value can already be read, while its
                // announcement has not been made yet.
                log.push_back("stored=" + text(p.get()));
                if (thenThrow) {
                    throw std::runtime_error("threw");
                }
            }
        });
        if (thenThrow) {
            EXPECT_THROW(p = first, std::runtime_error);
        } else {
            p = first;
        }
        // Holds in both runs, because an exception does not undo the nested write.
        EXPECT_EQ(p.get(), nested);
        // One more write checks that the announcement dropped by an exception does not turn up
        // late.
        p = later;
        const std::string f = text(first);
        const std::string n = text(nested);
        const std::string l = text(later);
        // A thrown exception drops the announcement of the write made meanwhile.
        const Log expected = thenThrow ? Log{"lone=" + f, "stored=" + n, "lone=" + l}
                                       : Log{"lone=" + f, "stored=" + n, "lone=" + n, "lone=" + l};
        // For 1, 10 and 2, returning gives lone=1, stored=10, lone=10, lone=2, and throwing gives
        // the same without lone=10. The streamed text tells which run failed.
        EXPECT_EQ(log, expected) << (thenThrow ? "then throw" : "return");
    }
}

TEST(NotifyingGS, LoneObserverWritingIsAnnouncedAfterItReturns) {
    checkLoneObserverWriting<IntProp>(1, 10, 2);
    checkLoneObserverWriting<StringProp>(std::string("first"), std::string("nested"),
                                         std::string("later"));
}

TEST(NotifyingGS, GoingBetweenOneAndSeveralObserversCallsEachOncePerWrite) {
    IntProp p;
    Log log;
    // Takes the property from no observer to one and back before the first write, so the write of
    // 0 must be silent.
    p.disconnect(p.onWrite(recorder<int>(log, "gone")));
    p = 0;
    const Connection a = p.onWrite(recorder<int>(log, "a"));
    p = 1;
    const Connection b = p.onWrite(recorder<int>(log, "b"));
    p = 2;
    // Leaves b as the only observer. It must still be called once for 3, just as when it shared
    // the list with a.
    p.disconnect(a);
    p = 3;
    p.disconnect(b);
    p = 4;
    // Connects again after the list has emptied, so "c" sees 5 but not the earlier 4.
    p.onWrite(recorder<int>(log, "c"));
    p = 5;
    EXPECT_EQ(log, (Log{"a=1", "a=2", "b=2", "b=3", "c=5"}));
}

TEST(NotifyingGS, ScopedConnectionEndedByItsOwnObserverIsHandledLikeDisconnect) {
    IntProp p;
    Log log;
    // The optional exists before the connection does, which gives the lambda something to refer to
    // and lets it destroy its own owner.
    std::optional<ScopedConnection> scoped;
    scoped.emplace(p.scopedOnWrite([&](const int& v) {
        log.push_back("scoped=" + text(v));
        // Ending the connection from inside its own call must neither disturb the rest of this
        // round nor leave the observer attached for the next.
        scoped.reset();
    }));
    p.onWrite(recorder<int>(log, "after"));
    p = 1;
    p = 2;
    EXPECT_EQ(log, (Log{"scoped=1", "after=1", "after=2"}));
}

// Nested writes: a write made by an observer is stored at once and announced after the current
// announcement has reached everyone.
template <class P, class V>
void checkNestedWrites(const V& outer, const V& nested1, const V& nested2) {
    P p;
    Log log;
    // Collected apart from the log, to show that each nested write can be read back immediately,
    // before it is announced.
    std::vector<V> seenByWriterAfterWrite;
    p.onWrite(recorder<V>(log, "a"));
    p.onWrite([&](const V& v) {
        log.push_back("writer=" + text(v));
        // The nested values are announced to this observer too, so the check keeps it from writing
        // again on them.
        if (v == outer) {
            p = nested1;
            seenByWriterAfterWrite.push_back(p.get());
            // A second nested write while the first is still waiting. Both must be announced, in
            // order, instead of the later one replacing the earlier.
            p.set(nested2);
            seenByWriterAfterWrite.push_back(p.get());
        }
    });
    p.onWrite(recorder<V>(log, "c"));
    p = outer;
    const std::string o = text(outer);
    const std::string n1 = text(nested1);
    const std::string n2 = text(nested2);
    // With 1, 2 and 3 the log is a=1, writer=1, c=1, then the same three names for 2 and again for
    // 3. Announcing at once would put a=2 ahead of c=1.
    EXPECT_EQ(log, (Log{"a=" + o, "writer=" + o, "c=" + o, "a=" + n1, "writer=" + n1, "c=" + n1,
                        "a=" + n2, "writer=" + n2, "c=" + n2}));
    EXPECT_EQ(seenByWriterAfterWrite, (std::vector<V>{nested1, nested2}));
    EXPECT_EQ(p.get(), nested2);
}

TEST(NotifyingGS, NestedWritesAreAnnouncedAfterTheCurrentOneInTheOrderMade) {
    checkNestedWrites<IntProp>(1, 2, 3);
    checkNestedWrites<SharedIntProp>(1, 2, 3);
    checkNestedWrites<StringProp>(std::string("outer"), std::string("first nested"),
                                  std::string("second nested"));
}

TEST(NotifyingGS, NestedWritesReachChangeObserversOnlyWhenTheyChangedTheValue) {
    IntProp p;
    Log log;
    bool wrote = false;
    // Connected first, so both nested writes are made before the other two observers have heard of
    // the outer one.
    p.onWrite([&](const int&) {
        if (!wrote) {
            wrote = true;
            p = 1;  // equal: announced to write observers only
            p = 2;
        }
    });
    p.onChange(recorder<int>(log, "change"));
    p.onWrite(recorder<int>(log, "write"));
    p = 1;
    // The outer 1 changes the value and reaches both. The nested 1 equals it and reaches only
    // "write", and the nested 2 reaches both again. Whether a write was a change is therefore
    // settled per write and not from the final value.
    EXPECT_EQ(log, (Log{"change=1", "write=1", "write=1", "change=2", "write=2"}));
}

TEST(NotifyingGS, NestedWriteOfAnotherPropertyIsAnnouncedAtOnce) {
    IntProp source;
    IntProp mirror;
    Log log;
    source.onWrite([&](const int& v) {
        // Only writes to the property being announced have to wait. This one goes to another
        // property, whose observers run before the assignment returns, so mirror=40 is logged
        // before source=4.
        mirror = v * 10;
        log.push_back("source=" + text(v));
    });
    mirror.onWrite(recorder<int>(log, "mirror"));
    source = 4;
    EXPECT_EQ(log, (Log{"mirror=40", "source=4"}));
}

template <class P>
void checkCountdown() {
    P countdown;
    Log log;
    countdown.onWrite([&](const int& v) {
        // Zero ends the chain. Each nested write is announced in a round of its own, so the
        // recorder sees 3, 2, 1, 0 in that order although it is connected second.
        if (v > 0) {
            countdown = v - 1;
        }
    });
    countdown.onWrite(recorder<int>(log, "seen"));
    countdown = 3;
    EXPECT_EQ(log, (Log{"seen=3", "seen=2", "seen=1", "seen=0"}));
}

TEST(NotifyingGS, ObserverMayKeepWritingUntilItIsSatisfied) {
    checkCountdown<IntProp>();
    checkCountdown<SharedIntProp>();
}

// Exceptions: an observer's exception reaches the writer after the value is stored.
TEST(NotifyingGS, ObserverExceptionReachesTheWriterAfterTheValueIsStored) {
    StringProp p;
    Log log;
    p.onWrite(recorder<std::string>(log, "before"));
    // Throws for one particular value, so the same observer can later be shown to let others
    // through.
    const Connection thrower = p.onWrite([](const std::string& v) {
        if (v == "bad") {
            throw std::runtime_error("rejected");
        }
    });
    p.onWrite(recorder<std::string>(log, "after"));

    EXPECT_THROW(p = std::string("bad"), std::runtime_error);
    // The exception does not roll the write back.
    EXPECT_EQ(p.get(), "bad");
    // Observers after the throwing one are not called for this value, so "after=bad" is missing.
    EXPECT_EQ(log, (Log{"before=bad"}));

    // The property is fully usable afterwards: nothing is left half-notified.
    log.clear();
    p = std::string("good");
    // The handle still works after its observer has thrown, so the second "bad" reaches both
    // recorders.
    p.disconnect(thrower);
    p = std::string("bad");
    EXPECT_EQ(log, (Log{"before=good", "after=good", "before=bad", "after=bad"}));
}

template <class P>
void checkExceptionDuringNestedAnnouncements() {
    P p;
    Log log;
    // Declared ahead of the assignment because the lambda refers to the handle of its own
    // connection.
    Connection once;
    once = p.onWrite([&](const int& v) {
        // Disconnecting first keeps this observer out of the nested round, so it writes only once.
        p.disconnect(once);
        p = v + 1;  // stored, announced after this round
    });
    p.onWrite([](const int& v) {
        if (v == 2) {
            throw std::logic_error("two");
        }
    });
    p.onWrite(recorder<int>(log, "last"));
    EXPECT_THROW(p = 1, std::logic_error);
    EXPECT_EQ(p, 2);
    // The round for 1 completes and logs last=1. The round for the nested 2 throws before reaching
    // the recorder, so last=2 is missing although 2 is the stored value.
    EXPECT_EQ(log, (Log{"last=1"}));
    EXPECT_FALSE(p.connected(once));
    // Shows that nothing is left waiting from the interrupted round: only 5 is announced, not the
    // skipped 2.
    p = 5;
    EXPECT_EQ(log, (Log{"last=1", "last=5"}));
}

TEST(NotifyingGS, ExceptionDuringNestedAnnouncementsKeepsTheLastValueAndCleansUp) {
    checkExceptionDuringNestedAnnouncements<IntProp>();
    checkExceptionDuringNestedAnnouncements<SharedIntProp>();
}

TEST(NotifyingGS, ExceptionFromAnotherPropertysObserverLeavesThisOneConsistent) {
    IntProp outer;
    IntProp inner;
    inner.onWrite([](const int&) { throw std::runtime_error("inner"); });
    Log log;
    // The inner property throws inside this observer, so for outer it is the same as an observer
    // that throws.
    outer.onWrite([&](const int& v) { inner = v; });
    outer.onWrite(recorder<int>(log, "outer"));
    EXPECT_THROW(outer = 1, std::runtime_error);
    EXPECT_EQ(inner, 1);
    // The exception left the outer announcement before its second observer was called.
    EXPECT_TRUE(log.empty());
}

// Copies and moves carry the value, never the observers.
TEST(NotifyingGS, CopyAndMoveConstructionCarryTheValueButNoObservers) {
    StringProp original(std::string("value"));
    Log log;
    original.onWrite(recorder<std::string>(log, "original"));

    StringProp copy(original);
    StringProp moved(std::move(copy));
    // A write to the copy's successor. If either construction had taken the observer along,
    // "original" would be logged here.
    moved = std::string("new");
    EXPECT_EQ(moved.get(), "new");
    EXPECT_EQ(original.get(), "value");
    EXPECT_TRUE(log.empty());

    // The original keeps its observer after being copied from.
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
    // Reads the value from source without writing to it, so its observer stays silent. The log
    // gains only target=2.
    target = std::move(source);
    EXPECT_EQ(target, 2);
    EXPECT_EQ(log, (Log{"target=1", "source=2", "target=2"}));
    EXPECT_TRUE(source.connected(sourceHandle));  // a moved-from property keeps its observers

    IntProp& alias = target;
    target = alias;  // a self-assignment is a write too
    EXPECT_EQ(log.back(), "target=2");
    // The last entry was already "target=2" before the self-assignment. Only the count, up from
    // three to four, proves that it was announced.
    EXPECT_EQ(log.size(), 4U);
}

struct Clamp0To100 {
    // Values in range pass unchanged, 150 becomes 100 and -4 becomes 0.
    constexpr int operator()(int v) const noexcept { return v < 0 ? 0 : v > 100 ? 100 : v; }
};

// Composition: the value announced is the one the getter-setters below stored.
TEST(NotifyingGS, AnnouncesWhatTheGetterSetterBelowStored) {
    // The notifying layer sits on top of the transforming one, so a value is transformed and
    // stored before the observers are told.
    Property<int, NotifyingGS<int, TransformGS<int, Clamp0To100>>> percent;
    Property<std::string, NotifyingGS<std::string, UpperCaseGS<std::string>>> shout;
    Log log;
    percent.onWrite(recorder<int>(log, "percent"));
    shout.onWrite(recorder<std::string>(log, "shout"));
    percent = 150;
    percent = -4;
    shout = std::string("hey");
    // Observers get the stored 100, 0 and HEY, not the 150, -4 and hey that were written.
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
    // The length stands in for the number: 3 gives three letters, 4 gives four, and 100 and 0 both
    // give an empty string.
    Property<std::string, NotifyingGS<std::string, UpperCaseGS<std::string>>> s(
        std::string(static_cast<std::size_t>(from % 5), 'a'));
    int calls = 0;
    p.onChange([&](const int&) { ++calls; });
    s.onChange([&](const std::string&) { ++calls; });
    p = written;
    // Writes lower-case letters over the stored upper-case ones, so comparing the raw argument
    // with the stored value would report a change for 3 and 3.
    s = std::string(static_cast<std::size_t>(written % 5), 'a');
    // Both properties share the counter, so a change must give 2. A result of 1 would mean that
    // the two disagree.
    EXPECT_EQ(calls, announced ? 2 : 0);
}

// Strings of from % 5 'a's are upper-cased at construction, so rewriting the same number of
// lower-case letters stores an equal value.
INSTANTIATE_TEST_SUITE_P(Writes, OnlyChanges,
                         ::testing::Values(ChangeCase{3, 3, false}, ChangeCase{3, 4, true},
                                           ChangeCase{100, 100, false}, ChangeCase{0, 0, false},
                                           ChangeCase{1, 2, true}));

TEST(NotifyingGS, ChangeOnlyComparesAfterTheBaseHasStored) {
    // Starts at the upper limit, so a larger write differs from the stored value only until it has
    // been clamped.
    Property<int, NotifyingGS<int, TransformGS<int, Clamp0To100>>> p(100);
    Log log;
    p.onChange(recorder<int>(log, "p"));
    p = 150;  // clamps to 100: no change
    p = 99;
    p = 99;
    // Only the step from 100 to 99 counts as a change. The second 99 equals what is stored and is
    // not announced.
    EXPECT_EQ(log, (Log{"p=99"}));
}

}  // namespace
