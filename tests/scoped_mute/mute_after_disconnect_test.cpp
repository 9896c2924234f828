// A mute made by an observer that has just disconnected itself, in a list that needed nothing
// but its entries until then: the entry it left behind never makes the list call an observer
// twice, skip one or call one that has gone, as the list grows and shrinks afterwards.

#include <gtest/gtest.h>

#include "property/scoped_mute.hpp"
#include "support/notifying.hpp"

namespace {

using namespace test_support;
using property::Connection;

TEST(MuteAfterDisconnect, LaterObserversAreEachCalledOnceAsTheListGrowsAndShrinks) {
    IntProp p(0);
    Log log;
    Connection first;
    first = p.onWrite([&](const int& v) {
        log.push_back("first=" + std::to_string(v));
        p.disconnect(first);
        const property::ScopedMute mute(p);
        p = v + 10;  // stored, announced to no observer
    });
    p = 1;
    const Connection e = p.onWrite(recorder<int>(log, "e"));
    const Connection f = p.onWrite(recorder<int>(log, "f"));
    p = 2;
    p.disconnect(e);
    p = 3;
    p.disconnect(f);
    p = 4;

    EXPECT_EQ(log, (Log{"first=1", "e=2", "f=2", "f=3"}));
    EXPECT_EQ(p.get(), 4);
    EXPECT_FALSE(p.connected(first));
}

}  // namespace
