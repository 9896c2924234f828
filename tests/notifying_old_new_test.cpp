// Observers of old and new values: an observer taking (before, now) is told the value before each
// write beside the new one, whatever the write (set, assignment, an in-place edit, a write made by
// an observer, a held write), and the value is kept only while such an observer is connected.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "property/detail/observers.hpp"
#include "property/upper_case_gs.hpp"
#include "support/notifying.hpp"
#include "support/observer_core.hpp"

namespace {

using property::Connection;
using property::NotifyingGS;
using property::Property;
using test_support::expectEachScript;
using test_support::IntProp;
using test_support::Log;
using test_support::numbered;
using test_support::recorder;
using test_support::ScriptCase;
using test_support::SharedIntProp;
using test_support::StringProp;
using test_support::text;

/// An observer of old and new values that appends "name:before->now" to `log`.
template <class V>
auto pairRecorder(Log& log, std::string name) {
    return [&log, name = std::move(name)](const V& before, const V& now) {
        log.push_back(name + ":" + text(before) + "->" + text(now));
    };
}

// A script run on a property observed by "every" (old and new, every write) and "change" (old
// and new, changes only), connected before it starts; `expected` is what they were told. Values
// are written as numbers, as text for a string property.
template <class P>
std::vector<ScriptCase<P>> oldNewCases() {
    using V = std::decay_t<decltype(std::declval<P&>().get())>;
    const auto v = &numbered<V>;
    const std::string zero = text(V{});
    return {
        {"each write is told the value it replaced",
         [v](P& p, Log&) {
             p = v(1);
             p.set(v(1));
             p = v(2);
         },
         {"every:" + zero + "->1", "change:" + zero + "->1", "every:1->1", "every:1->2",
          "change:1->2"}},
        {"an in-place edit is told the value before the edit",
         [v](P& p, Log&) {
             p = v(1);
             p.modify([v](V& value) { value = v(7); });
         },
         {"every:" + zero + "->1", "change:" + zero + "->1", "every:1->7", "change:1->7"}},
        {"copy assignment from another property is told the value it replaced",
         [v](P& p, Log&) {
             P other(v(5));
             p = other;
         },
         {"every:" + zero + "->5", "change:" + zero + "->5"}},
        {"a write made by an observer is told the value announced before it",
         [v](P& p, Log& log) {
             p.onWrite([&p, &log, v](const V& now) {
                 if (now == v(1)) {
                     p = v(2);
                     p = v(3);
                     log.push_back("wrote 2 and 3");
                 }
             });
             p = v(1);
         },
         {"every:" + zero + "->1", "change:" + zero + "->1", "wrote 2 and 3", "every:1->2",
          "change:1->2", "every:2->3", "change:2->3"}},
        {"after an observer threw, the next write is told the value stored",
         [v](P& p, Log& log) {
             const Connection thrower = p.onWrite([v](const V& now) {
                 if (now == v(1)) {
                     throw std::runtime_error("observer failed");
                 }
             });
             try {
                 p = v(1);
             } catch (const std::runtime_error& e) {
                 log.push_back(e.what());
             }
             p.disconnect(thrower);
             p = v(2);
         },
         {"every:" + zero + "->1", "change:" + zero + "->1", "observer failed", "every:1->2",
          "change:1->2"}},
    };
}

template <class P>
class OldAndNewValues : public ::testing::Test {};

using Props = ::testing::Types<IntProp, StringProp, SharedIntProp>;
TYPED_TEST_SUITE(OldAndNewValues, Props, );

TYPED_TEST(OldAndNewValues, EachObserverIsToldTheValueBeforeTheWriteAndTheNewOne) {
    using V = std::decay_t<decltype(std::declval<TypeParam&>().get())>;
    expectEachScript<TypeParam>(oldNewCases<TypeParam>(), [](TypeParam& p, Log& log) {
        p.onWrite(pairRecorder<V>(log, "every"));
        p.onChange(pairRecorder<V>(log, "change"));
    });
}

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

TEST(OldAndNewValues, ConcurrentWritersOverAThreadSafeBaseAreEachToldAValueAWriterStored) {
    constexpr int writers = 4;
    constexpr int writes = 2000;
    SharedIntProp p;
    std::atomic<int> calls{0};
    std::atomic<int> strays{0};
    // Writer w writes w * 10000 + 1, + 2, ...: every value told must be 0 or one of those.
    const auto written = [](int v) {
        return v == 0 || (v % 10000 >= 1 && v % 10000 <= writes && v / 10000 < writers);
    };
    p.onWrite([&](const int& before, const int& now) {
        calls.fetch_add(1);
        if (!written(before) || !written(now)) {
            strays.fetch_add(1);
        }
    });
    std::vector<std::thread> threads;
    threads.reserve(writers);
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&p, w] {
            for (int i = 1; i <= writes; ++i) {
                p = w * 10000 + i;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(calls.load(), writers * writes);
    EXPECT_EQ(strays.load(), 0);
}

// Held writes (as a batch of computed properties holds them), on the observer core itself.

using property::detail::observeWrites;

template <class C>
class OldAndNewValuesHeld : public ::testing::Test {};

using test_support::Cores;
TYPED_TEST_SUITE(OldAndNewValuesHeld, Cores, );

TYPED_TEST(OldAndNewValuesHeld, HeldWritesAreToldTheValueBeforeTheFirstOfThemAndThenInTurn) {
    TypeParam core;
    core.value = 1;
    Log log;
    core.observers.connectWithBefore(pairRecorder<int>(log, "pair"), observeWrites);
    core.observers.hold();
    core.write(2);
    core.write(3);
    core.observers.release();
    core.write(4);
    EXPECT_EQ(log, (Log{"pair:1->2", "pair:2->3", "pair:3->4"}));
}

}  // namespace
