// Observers of old and new values beside others: told the value as stored, mixed with observers of
// one value in connection order, joining during an announcement, and the value before copied only
// while such an observer is connected.

#include <gtest/gtest.h>

#include <string>

#include "property/connection.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support/notifying.hpp"

namespace {

using property::Connection;
using property::NotifyingGS;
using property::Property;
using test_support::IntProp;
using test_support::Log;
using test_support::pairRecorder;
using test_support::recorder;

TEST(OldAndNewValues, ATransformedValueIsToldAsStored) {
    Property<std::string, NotifyingGS<std::string, property::UpperCaseGS<std::string>>> p;
    Log log;
    p.onChange(pairRecorder<std::string>(log, "change"));
    p = "ab";
    p = "AB";  // stored as before: no change
    p = "cd";
    EXPECT_EQ(log, (Log{"change:->AB", "change:AB->CD"}));
}

TEST(OldAndNewValues, ObserversOfOneAndOfTwoValuesMixInConnectionOrder) {
    IntProp p(4);
    Log log;
    p.onWrite(recorder<int>(log, "one"));
    const property::ScopedConnection pair = p.scopedOnChange(pairRecorder<int>(log, "two"));
    p.onWrite(recorder<int>(log, "three"));
    p = 5;
    EXPECT_EQ(log, (Log{"one=5", "two:4->5", "three=5"}));
}

TEST(OldAndNewValues, AnObserverConnectedDuringAnAnnouncementIsToldTheValueBeforeItsFirstWrite) {
    IntProp p;
    Log log;
    p.onWrite([&](const int& now) {
        if (now == 1) {
            p.onWrite(pairRecorder<int>(log, "late"));
            p = 2;  // waits for its turn: the late observer joins before it
        }
    });
    p = 1;
    p = 3;
    EXPECT_EQ(log, (Log{"late:1->2", "late:2->3"}));
}

/// A value that counts its copy constructions.
struct Counted {
    int n = 0;
    static inline int copies = 0;
    Counted() = default;
    explicit Counted(int v) : n(v) {}
    Counted(const Counted& o) : n(o.n) { ++copies; }
    Counted& operator=(const Counted&) = default;
    friend bool operator==(const Counted& a, const Counted& b) { return a.n == b.n; }
};

TEST(OldAndNewValues, TheValueBeforeIsCopiedOnlyWhileAnObserverOfOldAndNewIsConnected) {
    Property<Counted, NotifyingGS<Counted>> p;
    int seen = 0;
    p.onWrite([&](const Counted& now) { seen = now.n; });
    const Counted one(1);
    const auto copiesOfOneWrite = [&] {
        Counted::copies = 0;
        p.set(one);
        return Counted::copies;
    };
    EXPECT_EQ(copiesOfOneWrite(), 0);
    const Connection pair = p.onWrite([](const Counted&, const Counted&) {});
    EXPECT_EQ(copiesOfOneWrite(), 1);
    p.disconnect(pair);
    EXPECT_EQ(copiesOfOneWrite(), 0);
    EXPECT_EQ(seen, 1);
}

}  // namespace
