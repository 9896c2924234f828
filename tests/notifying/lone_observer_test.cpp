// A property with exactly one observer: whatever that observer does to the property (disconnect
// itself, connect others, write, throw), later writes reach exactly the observers left.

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

TEST_P(LoneObserverChangesThings, LaterWritesReachOnlyTheObserversLeft) {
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
                        p.disconnect(self);
                        p.connect(recorder<int>(log, "again"));
                    },
                    {"lone=1", "again=2", "again=3"}},
        LoneReentry{"Throw",
                    [](const ListOps&, Connection, Log&) { throw std::runtime_error("threw"); },
                    {"lone=1", "threw", "lone=2", "lone=3"}},
        LoneReentry{"ConnectAnotherThenThrow",
                    [](const ListOps& p, Connection, Log& log) {
                        p.connect(recorder<int>(log, "d"));
                        throw std::runtime_error("threw");
                    },
                    {"lone=1", "threw", "lone=2", "d=2", "lone=3", "d=3"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
