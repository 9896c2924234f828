// Reentrancy: observers that disconnect, connect and write while they are being called, and
// writes made by observers, announced after the one in progress.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/notifying.hpp"

namespace {

using property::Connection;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::SharedIntProp;
using test_support::StringProp;
using test_support::text;

// Reentrancy: what an observer does to the observer list during a notification. Each case runs
// on a property used from one thread and on one over a thread-safe base, whose bookkeeping is
// kept per thread instead.
/// What an observer may do to the property it observes, whatever the property's type.
struct ListOps {
    // Type-erased, so one table of cases can run on both IntProp and SharedIntProp without the
    // cases being templates.
    std::function<void(Connection)> disconnect;
    // Connects for writes rather than changes, and returns the new handle so that a case can
    // disconnect what it has just connected.
    std::function<Connection(std::function<void(const int&)>)> connect;
};

// Both functions hold `p` by reference, so the result must not outlive the property it was made
// from.
template <class P>
ListOps listOpsOf(P& p) {
    return {[&p](Connection c) { p.disconnect(c); },
            [&p](std::function<void(const int&)> f) { return p.onWrite(f); }};
}

struct Reentry {
    const char* name;
    // Called by observer "b" on the first write, with the handles of a, b and c.
    std::function<void(const ListOps&, Connection, Connection, Connection, Log&)> act;
    // A missing entry means an observer was skipped or had gone, an extra one that it was called
    // twice or too early. The order of entries is checked too.
    Log expected;  // what two writes, 1 then 2, leave in the log
};

void PrintTo(const Reentry& r, std::ostream* os) {
    *os << r.name;
}

// Connects a, b and c in that order and puts the acting observer in the middle, so that a case can
// touch one observer already called, one being called and one still to come in the same
// announcement.
template <class P>
Log runReentry(const Reentry& reentry) {
    P p;
    Log log;
    const ListOps ops = listOpsOf(p);
    Connection a;
    Connection b;
    Connection c;
    bool acted = false;
    a = p.onWrite(recorder<int>(log, "a"));
    // Captures the handles by reference because b's own handle is returned only after this lambda
    // has been handed over, and c's later still. All three are assigned before the first write
    // calls it.
    b = p.onWrite([&](const int& v) {
        log.push_back("b=" + text(v));
        if (!acted) {
            // Set before acting, so the second write only logs "b=2" and shows the list the first
            // one left behind.
            acted = true;
            reentry.act(ops, a, b, c, log);
        }
    });
    c = p.onWrite(recorder<int>(log, "c"));
    p = 1;
    p = 2;
    return log;
}

class ObserverListChangedDuringNotification : public ::testing::TestWithParam<Reentry> {};

// The same expected log must come from both kinds of property, so the two ways of keeping the
// bookkeeping cannot drift apart in behaviour.
TEST_P(ObserverListChangedDuringNotification, NeitherSkipsNorRepeatsAnyoneElse) {
    EXPECT_EQ(runReentry<IntProp>(GetParam()), GetParam().expected);
    EXPECT_EQ(runReentry<SharedIntProp>(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObserverListChangedDuringNotification,
    ::testing::Values(Reentry{"SelfDisconnect",
                              [](const ListOps& p, Connection, Connection b, Connection, Log&) {
                                  // c must still hear 1: removing the entry being called must not
                                  // shift c into a place the walk has already passed.
                                  p.disconnect(b);
                              },
                              {"a=1", "b=1", "c=1", "a=2", "c=2"}},
                      Reentry{"DisconnectEarlier",
                              [](const ListOps& p, Connection a, Connection, Connection, Log&) {
                                  // a has already heard 1, so only its 2 disappears; c must be
                                  // called exactly once although an entry before it went away.
                                  p.disconnect(a);
                              },
                              {"a=1", "b=1", "c=1", "b=2", "c=2"}},
                      Reentry{"DisconnectLater",
                              [](const ListOps& p, Connection, Connection, Connection c, Log&) {
                                  // c has not been reached yet, so the disconnection takes effect
                                  // within the current announcement and not even "c=1" is logged.
                                  p.disconnect(c);
                              },
                              {"a=1", "b=1", "a=2", "b=2"}},
                      Reentry{"DisconnectEveryone",
                              [](const ListOps& p, Connection a, Connection b, Connection c, Log&) {
                                  // The announcement of 1 ends after b, and the write of 2 finds
                                  // nobody to tell.
                                  p.disconnect(a);
                                  p.disconnect(b);
                                  p.disconnect(c);
                              },
                              {"a=1", "b=1"}},
                      Reentry{"ConnectAnother",
                              [](const ListOps& p, Connection, Connection, Connection, Log& log) {
                                  // An observer connected during an announcement does not hear
                                  // that one: d starts with 2, and comes after c in connection
                                  // order.
                                  p.connect(recorder<int>(log, "d"));
                              },
                              {"a=1", "b=1", "c=1", "a=2", "b=2", "c=2", "d=2"}},
                      Reentry{"ConnectManyForcingTheListToGrow",
                              [](const ListOps& p, Connection, Connection b, Connection, Log& log) {
                                  // Many connections made while b is still running make the list
                                  // grow in the middle of the walk. c must still hear 1
                                  // afterwards, and b must be removable through the handle it got
                                  // before the growth.
                                  for (int i = 0; i < 100; ++i) {
                                      p.connect([](const int&) {});
                                  }
                                  p.connect(recorder<int>(log, "d"));
                                  p.disconnect(b);
                              },
                              {"a=1", "b=1", "c=1", "a=2", "c=2", "d=2"}},
                      Reentry{"ConnectThenDisconnectTheNewOne",
                              [](const ListOps& p, Connection, Connection, Connection, Log& log) {
                                  // The newcomer is gone before any write could reach it, so the
                                  // log is the same as if nothing had been done.
                                  p.disconnect(p.connect(recorder<int>(log, "d")));
                              },
                              {"a=1", "b=1", "c=1", "a=2", "b=2", "c=2"}},
                      Reentry{"DisconnectThenReconnectItself",
                              [](const ListOps& p, Connection, Connection b, Connection, Log& log) {
                                  // Reconnecting does not give the old place back: b2 joins at the
                                  // end, so it hears 2 after c, and it does not hear 1.
                                  p.disconnect(b);
                                  p.connect(recorder<int>(log, "b2"));
                              },
                              {"a=1", "b=1", "c=1", "a=2", "c=2", "b2=2"}}),
    [](const auto& param) { return std::string(param.param.name); });

// A property with exactly one observer: whatever that observer does to the property, later
// writes must find the list as if it had been one of several.
struct LoneReentry {
    const char* name;
    // Called by the lone observer on the first write, with its own handle.
    std::function<void(const ListOps&, Connection, Log&)> act;
    Log expected;  // what three writes, 1, 2 and 3, leave in the log
};

void PrintTo(const LoneReentry& r, std::ostream* os) {
    *os << r.name;
}

// Makes three writes instead of two, so that the list is used twice after the lone observer has
// acted. An exception from the observer reaches the write that caused it; its text is logged there
// and the loop goes on with the next value.
template <class P>
Log runLoneReentry(const LoneReentry& reentry) {
    P p;
    Log log;
    const ListOps ops = listOpsOf(p);
    Connection self;
    bool acted = false;
    self = p.onWrite([&](const int& v) {
        log.push_back("lone=" + text(v));
        if (!acted) {
            // Set before acting, because an act that throws never comes back here: the write of 2
            // must then log "lone=2" without throwing again.
            acted = true;
            reentry.act(ops, self, log);
        }
    });
    for (const int v : {1, 2, 3}) {
        try {
            p = v;
        } catch (const std::runtime_error& e) {
            log.push_back(e.what());
        }
    }
    return log;
}

class LoneObserverChangesThings : public ::testing::TestWithParam<LoneReentry> {};

TEST_P(LoneObserverChangesThings, LaterWritesReachExactlyTheObserversLeft) {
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
                        p.disconnect(p.connect(recorder<int>(log, "d")));
                    },
                    {"lone=1", "lone=2", "lone=3"}},
        LoneReentry{"DisconnectThenReconnectItself",
                    [](const ListOps& p, Connection self, Log& log) {
                        // The list loses its only observer and gains another while the first is
                        // still running, so "again" must wait for 2 and then be the only one
                        // called.
                        p.disconnect(self);
                        p.connect(recorder<int>(log, "again"));
                    },
                    {"lone=1", "again=2", "again=3"}},
        LoneReentry{"Throw",
                    [](const ListOps&, Connection, Log&) { throw std::runtime_error("threw"); },
                    {"lone=1", "threw", "lone=2", "lone=3"}},
        LoneReentry{"ConnectAnotherThenThrow",
                    [](const ListOps& p, Connection, Log& log) {
                        // The connection outlives the exception that follows it: d misses 1 but
                        // hears 2 and 3.
                        p.connect(recorder<int>(log, "d"));
                        throw std::runtime_error("threw");
                    },
                    {"lone=1", "threw", "lone=2", "d=2", "lone=3", "d=3"}}),
    [](const auto& param) { return std::string(param.param.name); });

// Runs the same nested write twice, once with the observer returning and once with it throwing.
// With 1, 10 and 2 the first run logs lone=1, stored=10, lone=10, lone=2, and the second leaves
// out lone=10. `first` must differ from the other two values, since the observer writes whenever
// it hears it.
template <class P, class V>
void checkLoneObserverWriting(const V& first, const V& nested, const V& later) {
    for (const bool thenThrow : {false, true}) {
        P p;
        Log log;
        p.onWrite([&](const V& v) {
            log.push_back("lone=" + text(v));
            if (v == first) {
                p = nested;
                // Reads the value while its announcement is still waiting, which shows that
                // storing does not wait.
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
        // Holds in both runs: the exception undoes neither write, so the nested value stays stored
        // even when nobody was told of it.
        EXPECT_EQ(p.get(), nested);
        // Shows that the property still announces after a throw, and that the dropped announcement
        // does not turn up late.
        p = later;
        const std::string f = text(first);
        const std::string n = text(nested);
        const std::string l = text(later);
        // A thrown exception drops the announcement of the write made meanwhile.
        const Log expected = thenThrow ? Log{"lone=" + f, "stored=" + n, "lone=" + l}
                                       : Log{"lone=" + f, "stored=" + n, "lone=" + n, "lone=" + l};
        EXPECT_EQ(log, expected) << (thenThrow ? "then throw" : "return");
    }
}

TEST(NotifyingGS, LoneObserverWritingIsAnnouncedAfterItReturns) {
    checkLoneObserverWriting<IntProp>(1, 10, 2);
    // Spelled as std::string because V is deduced from all three arguments, and literals of
    // different lengths would deduce different array types.
    checkLoneObserverWriting<StringProp>(std::string("first"), std::string("nested"),
                                         std::string("later"));
}

// Nested writes: a write made by an observer is stored at once and announced after the current
// announcement has reached everyone.
template <class P, class V>
void checkNestedWrites(const V& outer, const V& nested1, const V& nested2) {
    P p;
    Log log;
    std::vector<V> seenByWriterAfterWrite;
    p.onWrite(recorder<V>(log, "a"));
    // Connected between a and c, so the log shows that an earlier and a later observer both hear
    // the outer value before either hears a nested one.
    p.onWrite([&](const V& v) {
        log.push_back("writer=" + text(v));
        if (v == outer) {
            p = nested1;
            seenByWriterAfterWrite.push_back(p.get());
            p.set(nested2);
            seenByWriterAfterWrite.push_back(p.get());
        }
    });
    p.onWrite(recorder<V>(log, "c"));
    p = outer;
    const std::string o = text(outer);
    const std::string n1 = text(nested1);
    const std::string n2 = text(nested2);
    // With 1, 2 and 3, c is told 1 although 3 is already stored by then: an observer gets the
    // value being announced, not the latest one.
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
    // Without this flag the observer would answer its own nested writes with more writes and never
    // finish.
    bool wrote = false;
    p.onWrite([&](const int&) {
        if (!wrote) {
            wrote = true;
            p = 1;  // equal: announced to write observers only
            p = 2;
        }
    });
    p.onChange(recorder<int>(log, "change"));
    p.onWrite(recorder<int>(log, "write"));
    // Both nested writes are queued before the change observer is called for this one. The queued
    // 1 equals the value it replaced, so it gives only the second "write=1"; the queued 2 gives
    // both entries.
    p = 1;
    EXPECT_EQ(log, (Log{"change=1", "write=1", "write=1", "change=2", "write=2"}));
}

TEST(NotifyingGS, NestedWriteOfAnotherPropertyIsAnnouncedAtOnce) {
    IntProp source;
    IntProp mirror;
    Log log;
    source.onWrite([&](const int& v) {
        // Waiting applies per property: `mirror` has no announcement in progress, so its observer
        // runs inside this assignment and logs before "source=4".
        mirror = v * 10;
        log.push_back("source=" + text(v));
    });
    mirror.onWrite(recorder<int>(log, "mirror"));
    source = 4;
    EXPECT_EQ(log, (Log{"mirror=40", "source=4"}));
}

// The writing observer is connected before the recorder, so the order of the log proves the
// queueing: if each nested write were announced on the spot, the recorder would hear 0 first and 3
// last. The chain ends by itself when 0 is announced and nothing more is written.
template <class P>
void checkCountdown() {
    P countdown;
    Log log;
    countdown.onWrite([&](const int& v) {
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

}  // namespace
