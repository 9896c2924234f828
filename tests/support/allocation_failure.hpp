#pragma once

// The scripted scenarios of the allocation-failure tests and the loop that makes each of their
// allocations fail in turn. The replaced global operator new that counts allocations, and the
// `injector` it reads, are defined once, in notifying_allocation_failure_test.cpp.

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/connection.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/scoped_mute.hpp"

namespace test_support {

/// Counts allocations; when armed, the one whose index is `failAt` throws std::bad_alloc.
struct Injector {
    long failAt = -1;  // -1: disarmed
    long seen = 0;
    bool failed = false;
    long made = 0;          // allocations made, armed or not
    std::size_t bytes = 0;  // bytes they asked for
};
extern Injector injector;

/// Whether operator new is replaced in this build (not under ThreadSanitizer, whose runtime
/// defines it).
#if defined(__SANITIZE_THREAD__)
#define PROPERTY_TEST_REPLACES_NEW 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PROPERTY_TEST_REPLACES_NEW 0
#endif
#endif
#ifndef PROPERTY_TEST_REPLACES_NEW
#define PROPERTY_TEST_REPLACES_NEW 1
#endif

using property::Connection;
using property::ScopedConnection;

/// The n-th value written: every one differs from the one before. Strings are long enough that
/// copying them allocates.
template <class V>
V valueOf(int n) {
    if constexpr (std::is_same_v<V, std::string>) {
        return std::string(40, static_cast<char>('a' + n % 26)) + std::to_string(n);
    } else {
        return n;
    }
}

/// What the observers of one run did. Its vectors are reserved before a run, so that recording
/// never allocates (a failure there would hide which connections succeeded).
struct World {
    World() {
        handles.reserve(256);
        calls.reserve(1024);
        scoped.reserve(64);
    }
    std::vector<std::pair<int, Connection>> handles;  // each connection made, with its label
    std::vector<int> calls;                           // the labels of the observers called
    std::vector<std::optional<ScopedConnection>> scoped;
    int labels = 0;
    bool quiet = false;  // observers only record their call: the check after a run
};

/// Connects an observer of every write (or of changes) that records its label and, unless
/// quiet, does `act` on its first call. Records the connection when it succeeded.
template <class P, class Act>
Connection observe(P& p, World& w, Act act, bool changesOnly = false) {
    const int label = w.labels++;
    auto observer = [&w, label, act, acted = false](const auto&) mutable {
        w.calls.push_back(label);
        if (!w.quiet && !acted) {
            acted = true;
            act();
        }
    };
    const Connection c = changesOnly ? p.onChange(observer) : p.onWrite(observer);
    w.handles.emplace_back(label, c);
    return c;
}

template <class P>
Connection observe(P& p, World& w) {
    return observe(p, w, [] {});
}

/// After a run: a write must call exactly the connected observers, in connection order.
template <class P>
void expectListIntact(P& p, World& w, const char* name, long failAt) {
    w.quiet = true;
    w.calls.clear();
    using V = std::decay_t<decltype(p.get())>;
    p.set(valueOf<V>(1000 + static_cast<int>(failAt)));
    std::vector<int> expected;
    for (const auto& [label, c] : w.handles) {
        if (p.connected(c)) {
            expected.push_back(label);
        }
    }
    EXPECT_EQ(w.calls, expected) << name << ", allocation " << failAt << " failed";
}

// Observers that disconnect themselves and others and connect new ones while being called.
template <class P>
void reentry(World& w, std::vector<P*>& checked) {
    using V = std::decay_t<decltype(checked.front()->get())>;
    auto* p = new P;
    checked.push_back(p);
    Connection b;
    Connection c;
    observe(*p, w, [&w, p, &b] {
        p->disconnect(b);
        observe(*p, w);
    });
    b = observe(*p, w);
    c = observe(*p, w, [&w, p, &c] {
        p->disconnect(c);
        observe(*p, w, [&w, p] { observe(*p, w); });
    });
    observe(*p, w, [&w, p] {
        for (int i = 0; i < 6; ++i) {
            observe(*p, w);  // grows the list while observers run
        }
    });
    p->set(valueOf<V>(1));
    p->set(valueOf<V>(2));
}

// Observers that write the property while being called, and connect and disconnect meanwhile.
template <class P>
void nestedWrites(World& w, std::vector<P*>& checked) {
    using V = std::decay_t<decltype(checked.front()->get())>;
    auto* p = new P;
    checked.push_back(p);
    observe(*p, w);
    Connection writer;
    writer = observe(*p, w, [&w, p, &writer] {
        p->set(valueOf<V>(10));
        observe(*p, w);
        p->set(valueOf<V>(11));
        p->disconnect(writer);
    });
    observe(
        *p, w, [] {}, true);
    observe(*p, w, [p] { p->set(valueOf<V>(12)); });
    p->set(valueOf<V>(1));
    p->set(valueOf<V>(2));
}

// Scoped connections that end while observers run, and that end after being moved.
template <class P>
void scopedEnding(World& w, std::vector<P*>& checked) {
    using V = std::decay_t<decltype(checked.front()->get())>;
    auto* p = new P;
    checked.push_back(p);
    const auto keep = [&w](ScopedConnection s) {
        w.handles.emplace_back(w.labels - 1, s.connection());
        w.scoped.emplace_back(std::move(s));
    };
    const int first = static_cast<int>(w.scoped.size());
    observe(*p, w, [&w, first] {
        const auto second = static_cast<std::size_t>(first) + 1;
        if (w.scoped.size() > second) {
            w.scoped[second].reset();
        }
    });
    w.labels++;
    keep(p->scopedOnWrite([&w, label = w.labels - 1](const auto&) { w.calls.push_back(label); }));
    w.labels++;
    keep(p->scopedOnWrite([&w, label = w.labels - 1, p, first](const auto&) {
        w.calls.push_back(label);
        const auto own = static_cast<std::size_t>(first) + 1;
        if (!w.quiet && w.scoped.size() > own && w.scoped[own]) {
            // Moves its own scoped connection, which ends when `moved` goes.
            ScopedConnection moved(std::move(*w.scoped[own]));
            observe(*p, w);
        }
    }));
    p->set(valueOf<V>(1));
    p->set(valueOf<V>(2));
}

// Properties copied and moved, with observers on both sides.
template <class P>
void copiesAndMoves(World& w, std::vector<P*>& checked) {
    using V = std::decay_t<decltype(checked.front()->get())>;
    auto* p = new P(valueOf<V>(1));
    checked.push_back(p);
    observe(*p, w);
    auto* q = new P(*p);
    checked.push_back(q);
    observe(*q, w, [&w, p] { observe(*p, w); });
    *p = *q;
    auto* r = new P(std::move(*q));
    checked.push_back(r);
    observe(*r, w);
    *q = std::move(*r);
    *r = *p;
    *p = std::move(*q);
}

// A list long enough to find connections through its index: observers disconnected in the order
// they were connected, others connected and disconnected while observers run (growing the room
// and the index), and a std::vector of scoped connections that grows and is destroyed.
template <class P>
void longList(World& w, std::vector<P*>& checked) {
    using V = std::decay_t<decltype(checked.front()->get())>;
    auto* p = new P;
    checked.push_back(p);
    const auto handle = [&w](std::size_t i) { return w.handles[i].second; };
    for (int i = 0; i < 24; ++i) {
        observe(*p, w);
    }
    for (std::size_t i = 0; i < 10; ++i) {
        p->disconnect(handle(i));
    }
    observe(*p, w, [&w, p, handle] {
        for (std::size_t i = 10; i < 16; ++i) {
            p->disconnect(handle(i));
        }
        for (int i = 0; i < 20; ++i) {
            observe(*p, w);
        }
        p->disconnect(handle(w.handles.size() - 3));
    });
    p->set(valueOf<V>(1));
    p->set(valueOf<V>(2));
    std::vector<ScopedConnection> scoped;  // grows: its scoped connections move
    for (int i = 0; i < 20; ++i) {
        // NOLINTNEXTLINE(performance-inefficient-vector-operation): grows on purpose
        scoped.push_back(
            p->scopedOnWrite([&w, label = w.labels++](const auto&) { w.calls.push_back(label); }));
    }
    p->set(valueOf<V>(3));
}

/// Checks nothing more than expectListIntact.
struct NoFurtherCheck {
    template <class P>
    void operator()(P& /*p*/, long /*failAt*/) const {}
};

/// Runs `scenario` once per allocation it makes, that allocation failing; after each run, checks
/// every property it made with expectListIntact and then `check(p, failAt)`.
template <class P, class Scenario, class Check = NoFurtherCheck>
void injectEverywhere(const char* name, Scenario scenario, Check check = {}) {
    for (long failAt = 0;; ++failAt) {
        World w;
        std::vector<P*> checked;
        checked.reserve(8);
        injector = Injector{failAt, 0, false};
        try {
            scenario(w, checked);
        } catch (const std::bad_alloc&) {
        }
        const bool failed = injector.failed;
        injector = Injector{};
        for (P* p : checked) {
            expectListIntact(*p, w, name, failAt);
            check(*p, failAt);
        }
        w.scoped.clear();
        for (P* p : checked) {
            delete p;
        }
        if (!failed) {
            break;  // the run made fewer allocations than failAt: every index has been tried
        }
    }
}

template <class P>
void everyScenario() {
    if constexpr (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    injectEverywhere<P>("reentry", [](World& w, std::vector<P*>& c) { reentry(w, c); });
    injectEverywhere<P>("nested writes", [](World& w, std::vector<P*>& c) { nestedWrites(w, c); });
    injectEverywhere<P>("scoped connections",
                        [](World& w, std::vector<P*>& c) { scopedEnding(w, c); });
    injectEverywhere<P>("copies and moves",
                        [](World& w, std::vector<P*>& c) { copiesAndMoves(w, c); });
    injectEverywhere<P>("a long list", [](World& w, std::vector<P*>& c) { longList(w, c); });
}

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
    observe(*p, w);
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
        const property::ScopedMute quiet(*p);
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
    observe(*p, w, [&w, p] {
        const property::ScopedMute inner(*p);
        observe(*p, w);
        p->set(valueOf<V>(20));
    });
    {
        const property::ScopedMute quiet(*fresh);
        fresh->set(valueOf<V>(1));
        observe(*fresh, w);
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

/// The scenarios with observers of old and new values and with mutes, each run by injectEverywhere,
/// which also checks the value an observer of old and new values is told as the value before.
template <class P>
void everyOldNewAndMuteScenario() {
    if constexpr (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    const auto check = [](P& p, long failAt) { expectBeforeIsStored(p, failAt); };
    injectEverywhere<P>(
        "old and new values", [](World& w, std::vector<P*>& c) { oldAndNew(w, c); }, check);
    injectEverywhere<P>(
        "muting", [](World& w, std::vector<P*>& c) { muting(w, c); }, check);
}

}  // namespace test_support
