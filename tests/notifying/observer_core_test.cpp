// The observer core on its own (detail::Observers, which every notifying property holds), for
// what no property uses yet: announcements held until released, and staleness announced before
// the new value. Driven with a plain value, as a getter-setter would drive it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "property/detail/observers.hpp"
#include "support/observer_core.hpp"

namespace {

using property::Connection;
using property::detail::observeChanges;
using property::detail::observeStale;
using property::detail::observeWrites;

using Log = std::vector<std::string>;

// The observer owns its name but only refers to the log, so the log must exist whenever the
// observer is called.
auto recorder(Log& log, std::string name) {
    return [&log, name = std::move(name)](const int& v) {
        log.push_back(name + "=" + std::to_string(v));
    };
}

// Holds no state: it only carries the type parameter, and each test builds its own core of that
// type.
template <class C>
class ObserverCore : public ::testing::Test {};

using test_support::Cores;
TYPED_TEST_SUITE(ObserverCore, Cores, );

TYPED_TEST(ObserverCore, HeldWritesAreStoredAtOnceAndAnnouncedInOrderAtTheLastRelease) {
    TypeParam core;
    Log log;
    core.observers.connect(recorder(log, "every"), observeWrites);
    core.observers.connect(recorder(log, "change"), observeChanges);
    core.observers.hold();
    // Holds nest, so it takes two releases to let the announcements out.
    core.observers.hold();
    core.write(1);
    EXPECT_EQ(core.value, 1);
    // Equal to the stored 1, yet it is held as a write of its own and later reaches "every" but
    // not "change".
    core.write(1);
    core.observers.release();
    // One of the two holds is still in place, so this write joins the held ones and the log stays
    // empty.
    core.write(2);
    EXPECT_TRUE(log.empty());
    core.observers.release();
    EXPECT_EQ(log, (Log{"every=1", "change=1", "every=1", "every=2", "change=2"}));
    log.clear();
    // With both holds released, a write is announced during the call again.
    core.write(3);
    EXPECT_EQ(log, (Log{"every=3", "change=3"}));
}

TYPED_TEST(ObserverCore, AReleaseWithoutHeldWritesAnnouncesNothing) {
    TypeParam core;
    Log log;
    core.observers.hold();
    core.observers.release();
    // Connected after the empty hold and release; the single "a=4" shows that they left nothing
    // waiting and no hold in force.
    const Connection c = core.observers.connect(recorder(log, "a"), observeWrites);
    core.write(4);
    EXPECT_TRUE(core.observers.connected(c));
    EXPECT_EQ(log, (Log{"a=4"}));
}

TYPED_TEST(ObserverCore, HeldWritesReleasedByAnObserverFollowTheAnnouncementInProgress) {
    TypeParam core;
    Log log;
    core.observers.connect(
        [&](const int& v) {
            log.push_back("stale=" + std::to_string(v));
            // Lets go of the hold taken before the writes, but while staleness is still being
            // announced. The held writes therefore wait, and "released" is logged before
            // "value=5".
            core.observers.release();
            log.push_back("released");
        },
        observeStale);
    core.observers.connect(recorder(log, "value"), observeWrites);
    core.observers.hold();
    core.write(5);
    core.write(6);
    // Both held writes are already stored, so the stale observer is told 6 although the others
    // have yet to hear 5.
    core.stale();
    EXPECT_EQ(log, (Log{"stale=6", "released", "value=5", "value=6"}));
}

TYPED_TEST(ObserverCore, StaleObserversAreToldBeforeTheNewValueReachesTheOthers) {
    TypeParam core;
    // Set directly rather than through write, so nothing is announced; it gives stale observers a
    // value other than the new one to be told.
    core.value = 7;
    Log log;
    core.observers.connect(recorder(log, "stale"), observeStale);
    core.observers.connect(recorder(log, "value"), observeWrites);
    core.stale();
    core.write(8);
    EXPECT_EQ(log, (Log{"stale=7", "value=8"}));
}

TYPED_TEST(ObserverCore, AStaleObserverMayWriteAndDisconnect) {
    TypeParam core;
    Log log;
    Connection self;
    // The handle exists only once connect has returned, so it is declared first and captured by
    // reference. The observer goes on using its captures after disconnecting itself, which
    // requires its closure to survive until the call ends.
    self = core.observers.connect(
        [&](const int& v) {
            log.push_back("stale=" + std::to_string(v));
            core.observers.disconnect(self);
            core.write(v + 1);  // announced once staleness has reached everyone
        },
        observeStale);
    core.observers.connect(recorder(log, "value"), observeWrites);
    core.stale();
    // Finds no stale observer left. Had the first still been connected, "stale=1" and "value=2"
    // would follow in the log.
    core.stale();
    EXPECT_FALSE(core.observers.connected(self));
    EXPECT_EQ(log, (Log{"stale=0", "value=1"}));
}

TYPED_TEST(ObserverCore, AnExceptionFromAStaleObserverLeavesTheListUsable) {
    TypeParam core;
    Log log;
    core.observers.connect([](const int&) { throw std::runtime_error("stale"); }, observeStale);
    core.observers.connect(recorder(log, "value"), observeWrites);
    EXPECT_THROW(core.stale(), std::runtime_error);
    // The throwing observer is still connected but listens for staleness only, so a write does not
    // call it. If the failed announcement still counted as in progress, this write would wait and
    // "value=2" would be absent.
    core.write(2);
    EXPECT_EQ(log, (Log{"value=2"}));
}

}  // namespace
