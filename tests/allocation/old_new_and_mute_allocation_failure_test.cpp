// Running out of memory while observers of old and new values are connected, or while a property
// is muted, never corrupts the observer list either (see notifying_allocation_failure_test.cpp):
// each allocation of the scenarios below fails in turn. After every run a write must call exactly
// the connected observers, in order, and tell each observer of old and new values the value stored
// before it; and a mute whose making failed must have muted nothing.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/scoped_mute.hpp"
#include "property/upper_case_gs.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using property::ScopedMute;
using test_support::Connection;
using test_support::injectEverywhere;
using test_support::injector;
using test_support::valueOf;
using test_support::World;

/// Connects an observer of old and new values that records its label and, unless quiet, does
/// `act` on its first call. Records the connection when it succeeded.
template <class P, class Act>
void observePair(P& p, World& w, Act act, bool changesOnly = false) {
    const int label = w.labels++;
    auto observer = [&w, label, act, acted = false](const auto&, const auto&) mutable {
        w.calls.push_back(label);
        if (!w.quiet && !acted) {
            acted = true;
            act();
        }
    };
    const Connection c = changesOnly ? p.onChange(observer) : p.onWrite(observer);
    w.handles.emplace_back(label, c);
}

// Observers of old and new values that write and connect others while being called, an in-place
// edit and a muted write.
template <class P>
void oldAndNew(World& w, std::vector<P*>& checked) {
    using V = std::decay_t<decltype(checked.front()->get())>;
    auto* p = new P;
    checked.push_back(p);
    test_support::observe(*p, w);
    observePair(*p, w, [&w, p] {
        p->set(valueOf<V>(10));  // waits for its turn, then is told the value before it
        observePair(*p, w, [] {});
        p->set(valueOf<V>(11));
    });
    observePair(
        *p, w, [] {}, true);
    p->set(valueOf<V>(1));
    p->modify([](V& v) { v = valueOf<V>(2); });
    {
        const ScopedMute quiet(*p);
        p->set(valueOf<V>(3));
    }
    p->set(valueOf<V>(4));
}

// Mutes made on a property without observers (which makes its list) and by an observer.
template <class P>
void muting(World& w, std::vector<P*>& checked) {
    using V = std::decay_t<decltype(checked.front()->get())>;
    auto* fresh = new P;
    checked.push_back(fresh);
    auto* p = new P;
    checked.push_back(p);
    test_support::observe(*p, w, [&w, p] {
        const ScopedMute inner(*p);
        test_support::observe(*p, w);
        p->set(valueOf<V>(20));
    });
    {
        const ScopedMute quiet(*fresh);
        fresh->set(valueOf<V>(1));
        test_support::observe(*fresh, w);
        fresh->set(valueOf<V>(2));
    }
    p->set(valueOf<V>(3));
}

/// After a run: an observer of old and new values connected now is told the value stored.
template <class P>
void expectBeforeIsStored(P& p, long failAt) {
    using V = std::decay_t<decltype(p.get())>;
    const V stored = p.get();
    std::vector<V> befores;
    const Connection probe =
        p.onWrite([&befores](const V& before, const V&) { befores.push_back(before); });
    p.set(valueOf<V>(2000 + static_cast<int>(failAt)));
    p.disconnect(probe);
    EXPECT_EQ(befores, std::vector<V>{stored}) << "allocation " << failAt << " failed";
}

template <class P>
void everyScenario() {
    if constexpr (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    const auto check = [](P& p, long failAt) { expectBeforeIsStored(p, failAt); };
    injectEverywhere<P>(
        "old and new values", [](World& w, std::vector<P*>& c) { oldAndNew(w, c); }, check);
    injectEverywhere<P>(
        "muting", [](World& w, std::vector<P*>& c) { muting(w, c); }, check);
}

TEST(OldNewAndMuteAllocationFailure, NeverLosesOrKeepsAWrongObserverForAPrimitiveValue) {
    everyScenario<Property<int, NotifyingGS<int>>>();
}

TEST(OldNewAndMuteAllocationFailure, NeverLosesOrKeepsAWrongObserverForAString) {
    everyScenario<Property<std::string, NotifyingGS<std::string>>>();
}

TEST(OldNewAndMuteAllocationFailure, NeverLosesOrKeepsAWrongObserverForATransformedString) {
    everyScenario<
        Property<std::string, NotifyingGS<std::string, property::UpperCaseGS<std::string>>>>();
}

TEST(OldNewAndMuteAllocationFailure, AMuteWhoseMakingFailedMutesNothing) {
    if constexpr (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    Property<int, NotifyingGS<int>> p;  // no observer: making the mute allocates the list
    injector = test_support::Injector{0, 0, false};
    bool threw = false;
    try {
        const ScopedMute quiet(p);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    injector = test_support::Injector{};
    EXPECT_TRUE(threw);
    int seen = 0;
    p.onWrite([&seen](const int& v) { seen = v; });
    p = 5;
    EXPECT_EQ(seen, 5);
}

}  // namespace
