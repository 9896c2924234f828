// Muting: while a ScopedMute lives, writes to its property are stored and never announced to the
// property's observers, not even once the mute has ended.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "property/detail/observers.hpp"
#include "property/owned.hpp"
#include "property/scoped_mute.hpp"
#include "support/notifying.hpp"
#include "support/observer_core.hpp"

namespace {

using property::ScopedMute;
using test_support::expectEachScript;
using test_support::IntProp;
using test_support::Log;
using test_support::numbered;
using test_support::recorder;
using test_support::ScriptCase;
using test_support::SharedIntProp;
using test_support::StringProp;
using test_support::text;

// A script run on a property observed by "every" (every write) and "change" (changes only),
// each connected before the script starts; `expected` is what they were told.
template <class P>
std::vector<ScriptCase<P>> muteCases() {
    using V = std::decay_t<decltype(std::declval<P&>().get())>;
    // The scripts capture this pointer by copy, since they run after this function has returned.
    const auto v = &numbered<V>;
    return {
        {"writes while muted are stored, not announced, and not replayed when the mute ends",
         [v](P& p, Log& log) {
             {
                 // The inner block ends the mute before "unmuted" is logged, so a replay of 1 or 2
                 // would show up between that entry and every=3. Assignment and set() are both
                 // tried under the mute.
                 const ScopedMute quiet(p);
                 p = v(1);
                 p.set(v(2));
                 log.push_back("muted, stored " + text(p.get()));
             }
             log.push_back("unmuted");
             p = v(3);
         },
         {"muted, stored 2", "unmuted", "every=3", "change=3"}},
        {"mutes nest: the property stays muted until the last one ends",
         [v](P& p, Log& log) {
             // Held in an optional so that reset() can end it partway through the script, after
             // the inner mute has already gone.
             std::optional<ScopedMute> outer(std::in_place, p);
             {
                 const ScopedMute inner(p);
                 p = v(1);
             }
             // One of the two mutes has ended here, yet 2 must stay silent; a plain on/off flag
             // cleared by the inner mute would let it through.
             p = v(2);
             outer.reset();
             log.push_back("unmuted");
             p = v(3);
         },
         {"unmuted", "every=3", "change=3"}},
        {"a change-only observer compares with the value the muted writes left",
         [v](P& p, Log&) {
             p = v(1);
             {
                 const ScopedMute quiet(p);
                 p = v(2);
             }
             // The muted write already left 2 stored, so this is a write but not a change: "every"
             // hears it and "change" does not. Comparing with the last announced value, 1, would
             // wrongly add change=2.
             p = v(2);
             p = v(3);
         },
         {"every=1", "change=1", "every=2", "every=3", "change=3"}},
        {"an exception leaving the mute's scope ends the mute",
         [v](P& p, Log& log) {
             try {
                 const ScopedMute quiet(p);
                 p = v(1);
                 // Unwinding destroys the mute before the handler runs, so the write of 2 after
                 // the catch is announced again.
                 throw std::runtime_error("loading failed");
             } catch (const std::runtime_error& e) {
                 log.push_back(e.what());
             }
             p = v(2);
         },
         {"loading failed", "every=2", "change=2"}},
        {"an in-place edit while muted is stored, not announced",
         [v](P& p, Log& log) {
             {
                 const ScopedMute quiet(p);
                 p.modify([&](V& value) { value = v(4); });
             }
             log.push_back("stored " + text(p.get()));
             p = v(5);
         },
         {"stored 4", "every=5", "change=5"}},
        {"an observer connected while muted hears of the writes after the mute",
         [v](P& p, Log& log) {
             {
                 const ScopedMute quiet(p);
                 // Connecting is allowed during a mute. The newcomer joins behind "every" and
                 // "change", so it is called last for 2 and never hears of 1.
                 p.onWrite(recorder<V>(log, "late"));
                 p = v(1);
             }
             p = v(2);
         },
         {"every=2", "change=2", "late=2"}},
    };
}

template <class P>
class Muting : public ::testing::Test {};

using MutedProps = ::testing::Types<IntProp, StringProp, SharedIntProp>;
TYPED_TEST_SUITE(Muting, MutedProps, );

TYPED_TEST(Muting, WritesWhileMutedAreStoredAndNeverAnnounced) {
    using V = std::decay_t<decltype(std::declval<TypeParam&>().get())>;
    // The second argument prepares each property: "every" is connected before "change", which is
    // why each expected log lists them in that order for a write.
    expectEachScript<TypeParam>(muteCases<TypeParam>(), [](TypeParam& p, Log& log) {
        p.onWrite(recorder<V>(log, "every"));
        p.onChange(recorder<V>(log, "change"));
    });
}

// While 1 is being announced, the first observer stores 10 and then, muted, 11. The announcement
// of 1 still reaches "second", then 10 goes to both observers with its own value, although the
// property already holds 11.
TEST(Muting, AMuteMadeByAnObserverMutesTheWritesAfterItNotTheOneInProgress) {
    IntProp p;
    Log log;
    p.onWrite([&](const int& v) {
        log.push_back("first=" + text(v));
        // Without this guard the observer would write again when told of 10.
        if (v == 1) {
            p = 10;  // made before the mute: announced in its turn
            const ScopedMute quiet(p);
            p = 11;  // made while muted: never announced
        }
    });
    p.onWrite(recorder<int>(log, "second"));
    p = 1;
    EXPECT_EQ(p.get(), 11);
    EXPECT_EQ(log, (Log{"first=1", "second=1", "first=10", "second=10"}));
}

TEST(Muting, AMuteOfOnePropertyLeavesTheOthersAnnounced) {
    IntProp a;
    IntProp b;
    Log log;
    a.onWrite(recorder<int>(log, "a"));
    b.onWrite(recorder<int>(log, "b"));
    // Lives to the end of the test, so both writes below happen while it is in force.
    const ScopedMute quiet(a);
    a = 1;
    b = 2;
    EXPECT_EQ(log, (Log{"b=2"}));
}

// The copy takes the value but neither the mute nor the observers: "p" is not called when the copy
// is written. Assigning the copy back changes only the value of p, so its mute still silences that
// write.
TEST(Muting, ACopyOfAMutedPropertyIsNotMutedAndWritingItLeavesTheMuteInPlace) {
    IntProp p;
    Log log;
    p.onWrite(recorder<int>(log, "p"));
    const ScopedMute quiet(p);
    IntProp copy(p);
    copy.onWrite(recorder<int>(log, "copy"));
    copy = 1;
    p = copy;  // still muted
    EXPECT_EQ(p.get(), 1);
    EXPECT_EQ(log, (Log{"copy=1"}));
}

TEST(Muting, APropertyWithoutObserversCanBeMutedAndWrittenAsUsual) {
    IntProp p;
    {
        // Made before anything is connected, so muting must work with no observers to silence; the
        // observer connected later hears 4 and nothing of 3.
        const ScopedMute quiet(p);
        p = 3;
    }
    Log log;
    p.onWrite(recorder<int>(log, "every"));
    p = 4;
    EXPECT_EQ(log, (Log{"every=4"}));
}

TEST(Muting, AnOwnerCanMuteItsOwnedProperty) {
    struct Settings {
        property::Owned<Settings, int, property::NotifyingGS<int>> volume;
        void load(int saved) {
            // Ends when load() returns, after the write. The observer is connected before load()
            // runs, so the empty log comes from the mute and not from a missing observer.
            const ScopedMute quiet(volume);
            volume = saved;
        }
    };
    Settings s;
    Log log;
    s.volume.onWrite(recorder<int>(log, "volume"));
    s.load(9);
    EXPECT_EQ(s.volume.get(), 9);
    EXPECT_TRUE(log.empty());
}

// Muting as the observer core sees it: held writes, staleness, and muted writes that wait for
// their turn behind an announcement.

using property::detail::observeStale;
using property::detail::observeWrites;

template <class C>
class MutingTheCore : public ::testing::Test {};

using test_support::Cores;
TYPED_TEST_SUITE(MutingTheCore, Cores, );

// Whether a held write is announced is settled when it is made, not at the release: nothing is
// muted any more by then, yet 2 is still left out between 1 and 3.
TYPED_TEST(MutingTheCore, HeldWritesMadeWhileMutedAreNotAnnouncedAtTheRelease) {
    TypeParam core;
    Log log;
    core.observers.connect(recorder<int>(log, "user"), observeWrites);
    core.observers.hold();
    core.write(1);  // before the mute: announced at the release
    core.observers.mute();
    core.write(2);
    core.observers.unmute();
    core.write(3);  // after the mute: announced at the release
    core.observers.release();
    EXPECT_EQ(core.value, 3);
    EXPECT_EQ(log, (Log{"user=1", "user=3"}));
}

TYPED_TEST(MutingTheCore, StalenessOfAMutedPropertyIsAnnouncedToNoObserver) {
    TypeParam core;
    Log log;
    core.observers.connect(recorder<int>(log, "user-stale"), observeStale);
    core.observers.mute();
    // This announcement is dropped rather than postponed; the single expected entry comes from the
    // second call, made after the unmute, and shows 0 because no value was written.
    core.stale();
    core.observers.unmute();
    core.stale();
    EXPECT_EQ(log, (Log{"user-stale=0"}));
}

// Writes made by an observer wait behind the announcement in progress; a muted one among them is
// announced to nobody, and the write after it is told the muted value as its value before.
TYPED_TEST(MutingTheCore, AMutedWriteWaitingItsTurnKeepsTheOrderAndTheValuesBefore) {
    TypeParam core;
    Log log;
    core.observers.connectWithBefore(
        [&](const int& before, const int& v) {
            log.push_back("pair:" + text(before) + "->" + text(v));
            // Only the first announcement makes the nested writes, so the later ones end the
            // chain.
            if (v == 1) {
                core.write(2);
                core.observers.mute();
                core.write(3);
                core.observers.unmute();
                core.write(4);
            }
        },
        observeWrites);
    core.observers.connect(recorder<int>(log, "user"), observeWrites);
    core.write(1);
    EXPECT_EQ(core.value, 4);
    // The pair for 4 starts from 3, the muted value, and not from 2, the last one announced. Each
    // write reaches both observers before the next write's turn, in the order they were connected.
    EXPECT_EQ(log, (Log{"pair:0->1", "user=1", "pair:1->2", "user=2", "pair:3->4", "user=4"}));
}

}  // namespace
