#pragma once

// The routes a write to a notifying property takes between its observers and the graph of
// computed properties: WriteRoutes<T, PerThread>. One inline usual path (write) and one out of
// line path for every other route (writeRarely), which asks `route` which one to take: the one
// function that decides it. docs/internals.md has the routes as a table.
//
// Invariants (the reasons are in docs/internals.md, "write_routes.hpp"):
// - A write to a property with neither observers nor computed properties reading it tests one
//   word and stores. One with observers in their usual state, nothing computed from it and no
//   batch open tests one more byte and two words, stores, and announces inline.
// - Where computed properties read the property, or a batch is open on this thread, the graph
//   decides what is recomputed and announced when (graph.hpp); the write made on its behalf is
//   routed again without the graph (an ungraphed write).
// - A route that changes the list (freeing it, refreshing its gate) routes the write again, so
//   that each route sees the list as it is.
// - Every allocation a route needs is made before it stores.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "property/detail/announcement.hpp"
#include "property/detail/config.hpp"
#include "property/detail/dependents.hpp"
#include "property/detail/entries.hpp"
#include "property/detail/graph.hpp"
#include "property/detail/observer_list.hpp"
#include "property/detail/old_and_new.hpp"
#include "property/detail/traits.hpp"

namespace property::detail {

/// What a write the graph must see tells the routes (its `read().noted()`): the property, by
/// which a batch notes it, and how the batch's end announces its value.
struct Noted {
    const void* property = nullptr;
    void (*announce)(const void*, bool changed) = nullptr;
};

/// The routes of a write: see the table in docs/internals.md.
enum class Route {
    Quiet,          // nothing listens: stored
    Announced,      // stored and announced to the observers
    ComputedOnly,   // no observer list, no batch here: stored, computed properties propagated
    Propagated,     // observers and computed properties, no batch here: through the graph
    Batched,        // a batch is open on this thread: stored and noted, announced at its end
    BatchedAtOnce,  // ...but an observer of old and new values hears of it now
    IdleElsewhere,  // another thread's batch sent it here: counted, then routed without it
    Nested,         // an announcement of the list runs on this thread: waits for its turn
    Muted,          // stored, announced to no observer
    WithBefore,     // an observer of old and new values: the value before is copied first
    Unused,         // no observer left: the list is freed, then the write routed again
    StaleGate,      // the gate names a chain that has emptied: refreshed, then routed again
};

template <class T, bool PerThread>
struct WriteRoutes {
    using List = ObserverList<T, PerThread>;
    using Threads = ThreadPolicy<PerThread>;
    using Announcing = Announcement<T, PerThread>;

    /// The write: `store()` stores the value, `read()` returns the stored value (a `const T&`
    /// to it for a class type). `incoming` is the value being stored where the getter-setter
    /// stores exactly what it is given (so that a change can be seen without a copy), else
    /// null. `Graphed` where the graph must see the write (`read.noted()` then names the
    /// property).
    /// Inline: the usual write; out of line, every other.
    // The write's inlined chain, 2 of 4 (write_int_1/property: a call and its saved registers
    // would double it).
    template <bool Graphed, class Store, class Read>
    PROPERTY_DETAIL_ALWAYS_INLINE static void write(Dependents& word, Store& store, Read& read,
                                                    const T* incoming) {
        Link* const w = word.load();
        if (w == nullptr) {
            store();
            return;
        }
        if (PerThread || Dependents::listed(w)) {
            List& l = static_cast<List&>(Dependents::listOf(w));
            if (takesUsualPath(l, Graphed)) {
                const bool changed = storeNoting<T>(store, read, incoming, comparing(l));
                Announcing::announce(l, read(), needOf(changed));
                return;
            }
        } else if (Graphed && graph.batches == 0) {
            // Route::ComputedOnly, inline: computed_single/property is a third slower through
            // writeRarely.
            store();
            propagateUnobserved(word);
            return;
        }
        writeRarely<Graphed>(word, store, read, incoming);
    }

    /// Every route but the usual ones; `Graphed` where the graph must see the write. `store`
    /// and `read` are taken by value (a few pointers, or a primitive value), so that the usual
    /// path keeps them in registers.
    // Out of line (the slow path), so that the usual one stays small where it is inlined
    // (write_int_0/property keeps the loop around a write in registers).
    template <bool Graphed, class Store, class Read>
    // NOLINTNEXTLINE(misc-no-recursion): a graphed write is routed again once, ungraphed
    PROPERTY_DETAIL_NOINLINE static void writeRarely(Dependents& word, Store store, Read read,
                                                     const T* incoming) {
        for (;;) {
            const Route r = route(word, Graphed);
            switch (r) {
                case Route::Quiet:
                case Route::Muted:
                    store();
                    return;
                case Route::Announced: {
                    List& l = List::of(word);
                    const bool changed = storeNoting<T>(store, read, incoming, comparing(l));
                    Announcing::announce(l, read(), needOf(changed));
                    return;
                }
                case Route::ComputedOnly:
                    store();
                    propagateUnobserved(word);
                    return;
                case Route::Propagated:
                case Route::Batched:
                case Route::BatchedAtOnce:
                    if constexpr (Graphed) {
                        writeThroughGraph(r, word, store, read, incoming);
                    }
                    return;
                case Route::IdleElsewhere:
                    graphIdle(graph);
                    writeRarely<false>(word, store, read, incoming);
                    return;
                case Route::Nested: {
                    List& l = List::of(word);
                    Announcing::writeNested(
                        l, *static_cast<Frame<T, PerThread>*>(Threads::frame(l)),
                        [&] { return storeNoting<T>(store, read, incoming, true); }, read);
                    return;
                }
                case Route::WithBefore:
                    OldAndNew<T, PerThread>::write(List::of(word), store, read);
                    return;
                case Route::Unused:
                    List::freeIfUnused(word);
                    continue;
                case Route::StaleGate:
                    List::of(word).refreshGate();
                    continue;
            }
        }
    }

    /// The route a write takes, `graphed` where the graph must see it.
    static Route route(const Dependents& word, bool graphed) noexcept {
        Link* const w = word.load();
        if (w == nullptr) {
            return Route::Quiet;
        }
        if (!PerThread && !Dependents::listed(w)) {
            if (!graphed) {
                return Route::Quiet;  // the graph's own write: it recomputes what it must
            }
            return graph.batches != 0 ? Route::Batched : Route::ComputedOnly;
        }
        const List& l = static_cast<const List&>(Dependents::listOf(w));
        if (!PerThread && graphed && (l.head != nullptr || graphMayBeBusy())) {
            if (graph.batches != 0) {
                return l.keeping() != 0 ? Route::BatchedAtOnce : Route::Batched;
            }
            return l.head != nullptr ? Route::Propagated : Route::IdleElsewhere;
        }
        if (Threads::frame(l) != nullptr) {
            return Route::Nested;
        }
        if (l.mutes() != 0) {
            return Route::Muted;
        }
        if (l.keeping() != 0) {
            return Route::WithBefore;
        }
        if (!PerThread && l.live() == 0) {
            return Route::Unused;
        }
        if (!PerThread && (l.gate & gateChain) != 0 && l.head == nullptr) {
            return Route::StaleGate;
        }
        return Route::Announced;
    }

    /// Announces the value `read()` returns, stored before by other means, as a write that
    /// changed the value (`changed`) or left it equal: for a computed property's value, stored
    /// with the others computed from the same write, and for a batch's last write. Routed as an
    /// ungraphed write that stores nothing.
    template <class Read>
    static void announceStored(Dependents& word, Read& read, bool changed) {
        Link* const w = word.load();
        if (w != nullptr && (PerThread || Dependents::listed(w))) {
            List& l = static_cast<List&>(Dependents::listOf(w));
            if (takesUsualPath(l, false)) {
                Announcing::announce(l, read(), needOf(changed));
                return;
            }
        }
        for (;;) {
            switch (route(word, false)) {
                case Route::Announced:
                case Route::WithBefore:  // the value before is not known: it stands for itself
                    Announcing::announce(List::of(word), read(), needOf(changed));
                    return;
                case Route::Nested: {
                    List& l = List::of(word);
                    Announcing::writeNested(
                        l, *static_cast<Frame<T, PerThread>*>(Threads::frame(l)),
                        [changed] { return changed; }, read);
                    return;
                }
                case Route::Unused:
                    List::freeIfUnused(word);
                    continue;
                case Route::StaleGate:
                    List::of(word).refreshGate();
                    continue;
                default:  // no list, or muted: announced to no observer
                    return;
            }
        }
    }

    /// Before a value is stored by other means, to be announced with announceStored: keeps what
    /// an announcement of the list running on this thread still tells from the stored value
    /// (Announcement::keepStored). May throw std::bad_alloc, and then stores nothing.
    template <class Read>
    static void storingElsewhere(Dependents& word, Read& read) {
        if constexpr (std::is_class_v<T>) {
            if (List* l = List::in(word)) {
                if (FrameBase* running = Threads::frame(*l)) {
                    Announcing::keepStored(*static_cast<Frame<T, PerThread>*>(running), read);
                }
            }
        } else {
            static_cast<void>(word);
            static_cast<void>(read);
        }
    }

private:
    /// The routes on which the graph decides (graphed writes only).
    template <class Store, class Read>
    static void writeThroughGraph(Route r, Dependents& word, Store& store, Read& read,
                                  const T* incoming) {
        const Noted noted = read.noted();
        if (r == Route::Propagated) {
            propagate([&](std::exception_ptr& failed) {
                auto storeAndRecompute = [&] {
                    store();
                    recomputeDependents(graph, word, failed);
                };
                write<false>(word, storeAndRecompute, read, incoming);
            });
        } else if (r == Route::Batched) {
            writeInBatch(word, store, read, incoming, noted);
        } else {
            // BatchedAtOnce: what is computed from it waits for the batch's end, as from every
            // other property; the earlier writes' note is not announced again.
            if (!word.empty()) {
                pendingOf(graph, noted.property, &word, noted.announce);
            }
            announcingAtOnce(graph, noted.property);
            writeRarely<false>(word, store, read, incoming);
        }
    }

    /// Whether a write may take the usual path: the gate is open (where the graph need not see
    /// the write, whatever it says of computed properties), no announcement of the list runs,
    /// and (where it must) no batch may be open.
    static bool takesUsualPath(const List& l, bool graphed) noexcept {
        if constexpr (PerThread) {
            return l.gate == 0 && !Threads::busy(l);
        } else {
            // write_int_1/property, write_int_2/property: one test of the three or-ed together,
            // where three branches cost those rows about a tenth.
            const unsigned blocking = graphed ? ~0U : ~unsigned{gateChain};
            const std::uintptr_t batches =
                graphed ? graphThreads.count.load(std::memory_order_relaxed) : 0U;
            return ((l.gate & blocking) | reinterpret_cast<std::uintptr_t>(l.running) | batches) ==
                   0;
        }
    }

    /// Whether a write compares the values before and after: a primitive one at every write
    /// (cheaper than the test), a class-type one while a change-only observer is connected.
    static bool comparing(const List& l) noexcept {
        return !std::is_class_v<T> || l.changeOnly() != 0;
    }

    /// The write while a batch is open on this thread: stored and noted, once per property;
    /// the batch's end announces it (unless muted now) with whether any of its writes changed
    /// the value. Notes first, so that a std::bad_alloc stores nothing.
    template <class Store, class Read>
    static void writeInBatch(Dependents& word, Store& store, Read& read, const T* incoming,
                             Noted noted) {
        Graph& g = graph;
        const std::size_t at = indexIn(g, pendingOf(g, noted.property, &word, noted.announce));
        const List* l = List::in(word);
        const bool heard = l == nullptr || l->mutes() == 0;
        const bool changed = storeNoting<T>(store, read, incoming, true);
        Pending& note = g.notes->list[at];  // found again: the store may have noted others
        note.changed = note.changed || changed;
        note.heard = note.heard || heard;
    }

    static std::size_t indexIn(const Graph& g, const Pending& note) noexcept {
        return static_cast<std::size_t>(&note - g.notes->list.data());
    }
};

}  // namespace property::detail
