// Exceptions: an observer's exception reaches the writer after the value is stored, and leaves
// the property usable.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/notifying.hpp"

namespace {

using property::Connection;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::SharedIntProp;
using test_support::StringProp;

// Exceptions: an observer's exception reaches the writer after the value is stored.
TEST(NotifyingGS, ObserverExceptionReachesTheWriterAfterTheValueIsStored) {
    StringProp p;
    Log log;
    p.onWrite(recorder<std::string>(log, "before"));
    const Connection thrower = p.onWrite([](const std::string& v) {
        if (v == "bad") {
            throw std::runtime_error("rejected");
        }
    });
    p.onWrite(recorder<std::string>(log, "after"));

    EXPECT_THROW(p = std::string("bad"), std::runtime_error);
    EXPECT_EQ(p.get(), "bad");
    EXPECT_EQ(log, (Log{"before=bad"}));

    // The property is fully usable afterwards: nothing is left half-notified.
    log.clear();
    p = std::string("good");
    p.disconnect(thrower);
    p = std::string("bad");
    EXPECT_EQ(log, (Log{"before=good", "after=good", "before=bad", "after=bad"}));
}

template <class P>
void checkExceptionDuringNestedAnnouncements() {
    P p;
    Log log;
    Connection once;
    once = p.onWrite([&](const int& v) {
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
    EXPECT_EQ(log, (Log{"last=1"}));
    EXPECT_FALSE(p.connected(once));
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
    outer.onWrite([&](const int& v) { inner = v; });
    outer.onWrite(recorder<int>(log, "outer"));
    EXPECT_THROW(outer = 1, std::runtime_error);
    EXPECT_EQ(inner, 1);
    EXPECT_TRUE(log.empty());
}

}  // namespace
