#pragma once

// A running announcement of one observer list: its frame, the backlog of the writes observers
// make meanwhile, and the three rules that govern it, each decided in one function:
// - callInOrder: the order in which observers are called (the order they were connected, those
//   whose flags hold the value's need);
// - writeNested: what a write made by an observer of the same list does (it is stored at once
//   and announced in its turn, once the value before it has reached every observer);
// - abandon: what an observer's exception does (the announcement ends, the values still waiting
//   stay stored and unannounced, and the exception goes on to the writer).
//
// Invariants (the reasons are in docs/internals.md, "announcement.hpp"):
// - At most one announcement of a list runs on a thread; it is recorded with ThreadPolicy, so
//   that a write made by one of its observers finds it.
// - A class-type value still to be announced from the stored one (the value being announced,
//   the last one queued) is copied before a nested write overwrites it, and only then.
// - Every allocation a nested write needs is made before it stores, so that a std::bad_alloc
//   leaves it unstarted.
// - The announcement's end tidies the list and then destroys the callables let go of during it:
//   the last thing it does, as that may free the list.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/detail/callback.hpp"
#include "property/detail/config.hpp"
#include "property/detail/entries.hpp"
#include "property/detail/observer_list.hpp"
#include "property/detail/thread_policy.hpp"
#include "property/detail/traits.hpp"

namespace property::detail {

/// Values written while an announcement ran, kept until their turn. The last one written of a
/// class type is not copied at once: it is the stored value (`last`) until a later write is
/// about to overwrite it, which copies it into `waiting` first.
template <class T>
struct Backlog {
    std::optional<T> held;  // the value being announced, once it is no longer the stored one
    std::vector<std::pair<T, unsigned>> waiting;  // each value, and what it needs of an entry
    std::size_t next = 0;
    const T* last = nullptr;  // the stored value, announced after `waiting` (class types)
    unsigned lastNeed = 0;    // what it needs of an entry
    std::optional<T> before;  // for entryBefore observers: the value before the one announced

    /// Whether a value waits to be announced.
    [[nodiscard]] bool any() const noexcept { return next != waiting.size() || last != nullptr; }

    /// Room for one more waiting value.
    void makeRoom() {
        if (waiting.capacity() == waiting.size()) {
            waiting.reserve(std::max<std::size_t>(4, 2 * waiting.capacity()));
        }
    }

    /// Copies `last` into `waiting` (room made for it) before the stored value changes.
    void keepLast() {
        if (last != nullptr) {
            waiting.emplace_back(*last, lastNeed);
            last = nullptr;
        }
    }

    /// Takes the next value to announce: `held` becomes it, unless it is the stored value.
    std::pair<const T*, unsigned> take() {
        if (next != waiting.size()) {
            std::pair<T, unsigned>& v = waiting[next++];
            return {std::addressof(held.emplace(std::move(v.first))), v.second};
        }
        const T* const stored = last;
        last = nullptr;
        return {stored, lastNeed};
    }
};

/// One announcement in progress, on the stack of the thread making it.
template <class T, bool PerThread>
struct Frame : ThreadPolicy<PerThread>::Frame {
    Frame(const T& now, const T* was) noexcept
        : current(&now), before(was != nullptr ? was : &now) {}

    const T* current;  // the value being announced
    const T* before;   // the value before it, for entryBefore observers

    /// The backlog, or null.
    Backlog<T>* backlog() const noexcept { return static_cast<Backlog<T>*>(this->writes); }
};

template <class T, bool PerThread>
struct Announcement {
    using List = ObserverList<T, PerThread>;
    using Threads = ThreadPolicy<PerThread>;

    /// Announces `now` to the entries whose flags hold `need`, then what their observers wrote
    /// meanwhile. `before`: the value before it, where an observer of old and new values may
    /// run (else `now` stands for it). No announcement of `l` runs on this thread.
    // The write's inlined chain, 3 of 4 (write_int_1/property).
    PROPERTY_DETAIL_ALWAYS_INLINE static void announce(List& l, const T& now, unsigned need,
                                                       const T* before = nullptr) {
        Frame<T, PerThread> f(now, before);
        Threads::enter(l, f);
        try {
            callInOrder(l, need, f.current);
        } catch (...) {
            abandon(l, f);
            throw;
        }
        if (f.pending) {
            finish(l, f);
        } else {
            Threads::leave(l, f);
        }
    }

    /// The order: calls each entry whose flags hold `need` with `*current`, in the order they
    /// were connected. `entries` stays where it is while observers run (observer_list.hpp), so
    /// its ends are read once. For a class type `current` may move to a copy while observers
    /// run (writeNested), so it is read for each.
    // The write's inlined chain, 4 of 4 (write_int_1/property, write_int_2/property: g++
    // calls it out of line otherwise).
    PROPERTY_DETAIL_ALWAYS_INLINE static void callInOrder(List& l, unsigned need,
                                                          const T* const& current) {
        for (Entry<T>*e = l.entries.begin(), *end = l.entries.end(); e != end; ++e) {
            if ((e->flags & need) != 0) {
                e->call(*current);
            }
        }
    }

    /// The nested write: made while an announcement of `l` runs on this thread (`running`), it
    /// is stored at once (`storeNoting()` stores and returns whether the value changed) and
    /// waits in the backlog for its turn, announced with what it needs now (needMuted while
    /// muted). Allocates and copies before it stores.
    template <class StoreNoting, class Read>
    // Out of line: a slow path, kept out of the inlined write (write_int_1/property).
    PROPERTY_DETAIL_NOINLINE static void writeNested(List& l, Frame<T, PerThread>& running,
                                                     StoreNoting&& storeNoting, Read& read) {
        Backlog<T>& b = keepStored(running, read);
        const bool changed = storeNoting();
        const unsigned need = l.mutes() != 0 ? needMuted : needOf(changed);
        if constexpr (std::is_class_v<T>) {
            b.last = std::addressof(read());  // not copied: until a later write, it is stored
            b.lastNeed = need;
        } else {
            b.waiting.emplace_back(read(), need);  // room was made, and the copy cannot throw
        }
    }

    /// Before the stored value changes while `running` announces: makes room for one more
    /// waiting value and, for a class type, copies what is still to be announced from the stored
    /// value (the value being announced, and the value before it where that stands for itself;
    /// the last one queued). Returns the backlog. A computed property calls it before it stores
    /// a recomputed value, which its announcement then queues (announceStored).
    template <class Read>
    static Backlog<T>& keepStored(Frame<T, PerThread>& running, Read& read) {
        Backlog<T>& b = backlogOf(running);
        b.makeRoom();
        if constexpr (std::is_class_v<T>) {
            if (running.current == std::addressof(read())) {
                const T* const copy = std::addressof(b.held.emplace(read()));
                if (running.before == running.current) {
                    running.before = copy;
                }
                running.current = copy;
            }
            b.keepLast();
        }
        return b;
    }

    /// The exception: ends the announcement `f` whose observer threw. The values still waiting
    /// stay stored and are not announced; the caller rethrows.
    // Out of line: a slow path, kept out of the inlined write (write_int_1/property).
    PROPERTY_DETAIL_NOINLINE static void abandon(List& l, Frame<T, PerThread>& f) noexcept {
        Threads::leave(l, f);
        settle(l, f);
    }

private:
    static Backlog<T>& backlogOf(Frame<T, PerThread>& f) {
        if (Backlog<T>* b = f.backlog()) {
            return *b;
        }
        auto* made = new Backlog<T>();
        f.open();
        f.writes = made;
        return *made;
    }

    /// Ends an announcement during which the list changed or writes were queued: announces
    /// those, then tidies.
    // Out of line: a slow path, kept out of the inlined write (write_int_1/property).
    PROPERTY_DETAIL_NOINLINE static void finish(List& l, Frame<T, PerThread>& f) {
        try {
            drain(l, f);
        } catch (...) {
            abandon(l, f);
            throw;
        }
        Threads::leave(l, f);
        settle(l, f);
    }

    /// Announces the values written while `f`'s ran, in order, letting waiting observers join
    /// before each.
    static void drain(List& l, Frame<T, PerThread>& f) {
        if (f.backlog() == nullptr) {
            return;
        }
        Backlog<T>& b = *f.backlog();
        while (b.any()) {
            l.tidy();
            if (l.keeping() != 0) {
                // The value announced last is the next one's value before.
                f.before = b.held && f.current == std::addressof(*b.held)
                               ? std::addressof(b.before.emplace(std::move(*b.held)))
                               : f.current;
            }
            unsigned need = 0;
            std::tie(f.current, need) = b.take();
            callInOrder(l, need, f.current);
        }
    }

    /// After an announcement that left something to do: drops its backlog, tidies the list (and
    /// frees a PerThread one left unused), then destroys the callables let go of during it
    /// (which may free the list).
    static void settle(List& l, Frame<T, PerThread>& f) noexcept {
        if (!f.pending) {
            return;  // an observer threw before anything happened
        }
        delete f.backlog();
        f.pending = false;
        l.tidy();
        if constexpr (PerThread) {
            // Its last observer may have ended meanwhile: no other thread writes it then, as
            // connections change only while no other thread uses the property.
            List::freeIfUnused(*l.word);
        }
        CallableBox::bury(f.graves);
    }
};

}  // namespace property::detail
