// Connections: disconnecting by handle, scoped connections, and going between one observer and
// several.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "support/notifying.hpp"

namespace {

using property::Connection;
using property::ScopedConnection;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::SharedIntProp;
using test_support::text;

TEST(NotifyingGS, DisconnectEndsOnlyItsOwnObserverAndIsHarmlessToRepeat) {
    IntProp p;
    IntProp other;
    Log log;
    const Connection a = p.onWrite(recorder<int>(log, "a"));
    const Connection b = p.onWrite(recorder<int>(log, "b"));
    const Connection elsewhere = other.onWrite(recorder<int>(log, "other"));
    EXPECT_TRUE(p.connected(a));
    // A handle counts as connected only on the property that issued it, so asking p about a handle
    // from other gives false.
    EXPECT_FALSE(p.connected(elsewhere));
    EXPECT_NE(a, b);

    // Only the first call ends anything. The other three pass a spent handle, one from another
    // property and an empty one, and must leave b and the observer on other in place, as the two
    // log entries show.
    p.disconnect(a);
    p.disconnect(a);          // twice
    p.disconnect(elsewhere);  // another property's handle
    p.disconnect(Connection());
    p = 1;
    other = 2;
    EXPECT_EQ(log, (Log{"b=1", "other=2"}));
    EXPECT_FALSE(p.connected(a));
    EXPECT_TRUE(p.connected(b));
    // A handle converts to true when it was issued by a connect call, not while its observer is
    // live: a still tests true here although p no longer knows it.
    EXPECT_FALSE(Connection());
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
        p = 1;
    }
    p = 2;

    // The two-argument form takes over a connection already made with onWrite, and needs the
    // property as well so that it can disconnect there later.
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
    // Assigning over an owner first ends what it held. The write of 1 reached both observers, but
    // the write of 2 logs only "second=2".
    moved = std::move(second);  // ends "first", now owns "second"
    p = 2;
    // After release the caller holds a plain handle and moved owns nothing, so destroying gone in
    // the next block ends no connection and "second=3" is still logged.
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
    // The property is already destroyed here, so the reset has no observer left to end and must
    // only empty the handle.
    scoped.reset();
    EXPECT_FALSE(scoped.connection());
}

TEST(NotifyingGS, GoingBetweenOneAndSeveralObserversCallsEachOncePerWrite) {
    IntProp p;
    Log log;
    // Connecting and disconnecting at once takes the list from empty to one observer and back, so
    // the write of 0 logs nothing.
    p.disconnect(p.onWrite(recorder<int>(log, "gone")));
    p = 0;
    const Connection a = p.onWrite(recorder<int>(log, "a"));
    p = 1;
    const Connection b = p.onWrite(recorder<int>(log, "b"));
    p = 2;
    p.disconnect(a);
    p = 3;
    p.disconnect(b);
    p = 4;
    p.onWrite(recorder<int>(log, "c"));
    p = 5;
    EXPECT_EQ(log, (Log{"a=1", "a=2", "b=2", "b=3", "c=5"}));
}

TEST(NotifyingGS, ScopedConnectionEndedByItsOwnObserverIsHandledLikeDisconnect) {
    IntProp p;
    Log log;
    // Declared empty first because the observer's lambda has to name it, and filled once the
    // connection exists.
    std::optional<ScopedConnection> scoped;
    scoped.emplace(p.scopedOnWrite([&](const int& v) {
        log.push_back("scoped=" + text(v));
        // This destroys the ScopedConnection while its observer is still running. The round goes
        // on regardless, so "after=1" follows "scoped=1".
        scoped.reset();
    }));
    p.onWrite(recorder<int>(log, "after"));
    p = 1;
    p = 2;
    EXPECT_EQ(log, (Log{"scoped=1", "after=1", "after=2"}));
}

// A scoped connection made by an observer owns its connection from the start, while that
// connection still waits to join the others: ended then, it is never called; moved, its new owner
// ends it.
template <class P>
Log scopedConnectionsMadeByAnObserver() {
    P p;
    Log log;
    std::optional<ScopedConnection> kept;
    bool made = false;
    p.onWrite([&](const int&) {
        // Without the flag each write would connect another pair of observers.
        if (!made) {
            made = true;
            { const ScopedConnection gone = p.scopedOnWrite(recorder<int>(log, "gone")); }
            ScopedConnection moving = p.scopedOnWrite(recorder<int>(log, "kept"));
            kept.emplace(std::move(moving));
        }
    });
    // Both connections are made during this write, so neither hears 1. The write of 2 logs
    // "kept=2", and the write of 3 comes after the reset and logs nothing.
    p = 1;
    p = 2;
    EXPECT_TRUE(p.connected(kept->connection()));
    kept.reset();
    p = 3;
    return log;
}

TEST(ScopedConnection, MadeByAnObserverItOwnsItsConnectionBeforeItsFirstCall) {
    EXPECT_EQ(scopedConnectionsMadeByAnObserver<IntProp>(), (Log{"kept=2"}));
    EXPECT_EQ(scopedConnectionsMadeByAnObserver<SharedIntProp>(), (Log{"kept=2"}));
}

}  // namespace
