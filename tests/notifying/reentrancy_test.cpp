// Reentrancy: observers that disconnect, connect and write while they are being called leave
// the observer list right for every later write.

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
using test_support::ListOps;
using test_support::listOpsOf;
using test_support::Log;
using test_support::recorder;
using test_support::SharedIntProp;
using test_support::text;

// Reentrancy: what an observer does to the observer list during a notification. Each case runs
// on a property used from one thread and on one over a thread-safe base, whose bookkeeping is
// kept per thread instead.
struct Reentry {
    // Also used as the test's name suffix, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* name;
    // Called by observer "b" on the first write, with the handles of a, b and c.
    std::function<void(const ListOps&, Connection, Connection, Connection, Log&)> act;
    Log expected;  // what two writes, 1 then 2, leave in the log
};

// gtest finds this through argument-dependent lookup, so it must stay in the namespace of Reentry.
void PrintTo(const Reentry& r, std::ostream* os) {
    *os << r.name;
}

// Connects a, b and c in that order on a fresh property and writes twice: during the first write b
// changes the list, and the second shows what the change left behind.
template <class P>
Log runReentry(const Reentry& reentry) {
    P p;
    Log log;
    // Hides the property's type from the cases, so one Reentry can run on both kinds of property.
    const ListOps ops = listOpsOf(p);
    // Declared before any observer connects because b's lambda captures them by reference: c is
    // filled in only after b is connected, and a copy taken then would be an empty handle.
    Connection a;
    Connection b;
    Connection c;
    bool acted = false;
    a = p.onWrite(recorder<int>(log, "a"));
    b = p.onWrite([&](const int& v) {
        // Logged before acting, so b's entry is there even when it disconnects itself.
        log.push_back("b=" + text(v));
        // Limits the change to the first write; otherwise ConnectAnother, for one, would connect a
        // second "d" during write 2.
        if (!acted) {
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

TEST_P(ObserverListChangedDuringNotification, SkipsAndRepeatsNoOneElse) {
    // Both kinds of property must leave the same log, so a case has a single expected result.
    EXPECT_EQ(runReentry<IntProp>(GetParam()), GetParam().expected);
    EXPECT_EQ(runReentry<SharedIntProp>(GetParam()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObserverListChangedDuringNotification,
    ::testing::Values(Reentry{"SelfDisconnect",
                              [](const ListOps& p, Connection, Connection b, Connection, Log&) {
                                  // b is removed while its own call is running; c must still hear
                                  // 1.
                                  p.disconnect(b);
                              },
                              {"a=1", "b=1", "c=1", "a=2", "c=2"}},
                      Reentry{"DisconnectEarlier",
                              [](const ListOps& p, Connection a, Connection, Connection, Log&) {
                                  // a has already heard 1, so only write 2 lacks it. If its
                                  // removal shifted the entries under a running position, c would
                                  // be skipped and "c=1" missing.
                                  p.disconnect(a);
                              },
                              {"a=1", "b=1", "c=1", "b=2", "c=2"}},
                      Reentry{"DisconnectLater",
                              [](const ListOps& p, Connection, Connection, Connection c, Log&) {
                                  // A disconnection counts within the announcement in progress: c
                                  // has not been reached yet, so it does not even hear 1.
                                  p.disconnect(c);
                              },
                              {"a=1", "b=1", "a=2", "b=2"}},
                      Reentry{"DisconnectEveryone",
                              [](const ListOps& p, Connection a, Connection b, Connection c, Log&) {
                                  // Empties the list in the middle of an announcement: c is not
                                  // reached, and write 2 finds nobody to call.
                                  p.disconnect(a);
                                  p.disconnect(b);
                                  p.disconnect(c);
                              },
                              {"a=1", "b=1"}},
                      Reentry{"ConnectAnother",
                              [](const ListOps& p, Connection, Connection, Connection, Log& log) {
                                  // An observer connected during an announcement is not told that
                                  // write: "d" first hears 2, after c.
                                  p.connect(recorder<int>(log, "d"));
                              },
                              {"a=1", "b=1", "c=1", "a=2", "b=2", "c=2", "d=2"}},
                      Reentry{"ConnectManyForcingTheListToGrow",
                              [](const ListOps& p, Connection, Connection b, Connection, Log& log) {
                                  // The silent observers add no log entries; they only make the
                                  // list much longer while b is being called and c is still to
                                  // come.
                                  for (int i = 0; i < 100; ++i) {
                                      p.connect([](const int&) {});
                                  }
                                  p.connect(recorder<int>(log, "d"));
                                  // b leaves after the growth, so its handle must still find the
                                  // right entry; "b=2" is absent while a, c and d are all told 2.
                                  p.disconnect(b);
                              },
                              {"a=1", "b=1", "c=1", "a=2", "c=2", "d=2"}},
                      Reentry{"ConnectThenDisconnectTheNewOne",
                              [](const ListOps& p, Connection, Connection, Connection, Log& log) {
                                  // Connected and removed within the same call, "d" hears neither
                                  // write, and the other three are undisturbed.
                                  p.disconnect(p.connect(recorder<int>(log, "d")));
                              },
                              {"a=1", "b=1", "c=1", "a=2", "b=2", "c=2"}},
                      Reentry{"DisconnectThenReconnectItself",
                              [](const ListOps& p, Connection, Connection b, Connection, Log& log) {
                                  p.disconnect(b);
                                  // Reconnecting does not give b its old place back: "b2" joins at
                                  // the end, misses write 1 as a newcomer, and hears 2 after c.
                                  p.connect(recorder<int>(log, "b2"));
                              },
                              {"a=1", "b=1", "c=1", "a=2", "c=2", "b2=2"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
