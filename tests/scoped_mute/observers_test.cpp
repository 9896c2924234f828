// Muting beside observers, other properties, copies and owners: a mute made by an observer, a mute
// of one property, a copy of a muted one, a property without observers, and an owner's mute.

#include <gtest/gtest.h>

#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/scoped_mute.hpp"
#include "support/notifying.hpp"

namespace {

using property::ScopedMute;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::text;

TEST(Muting, AMuteMadeByAnObserverMutesTheWritesAfterItNotTheOneInProgress) {
    IntProp p;
    Log log;
    p.onWrite([&](const int& v) {
        log.push_back("first=" + text(v));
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
    const ScopedMute quiet(a);
    a = 1;
    b = 2;
    EXPECT_EQ(log, (Log{"b=2"}));
}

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

}  // namespace
