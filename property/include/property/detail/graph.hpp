#pragma once

// The propagation of writes through the graph of computed properties: the steps that keep every
// computed value equal to its function of its sources before any observer runs (mark, recompute,
// propagate, endBatch). A computed property as the graph sees it, and the queue of those waiting
// to be announced, are in graph_node.hpp; the edges and the word a source keeps for them, in
// dependents.hpp; what a thread keeps of its batches and propagations, in batch_state.hpp. The
// reasons are in docs/internals.md, "graph.hpp".
//
// Rules it keeps, for the properties of one thread, and where:
// - Edges: a computed property holds one Link per source, linked into that source's chain of
//   Dependents (newest first). Nothing is allocated for an edge: a link lives in the computed
//   property, the chain's head in the source (in the word that also finds its observer list,
//   or in that list while it exists).
// - Glitch-freedom: a write to a property with dependents stores the value, then marks every
//   computed property that depends on it, directly or not, once (mark: a depth-first walk that
//   lists them in an order where each comes before those computed from it), then recomputes
//   each once in that order (recompute), and only then lets observers run: the source's, then
//   the computed properties' in that order (announceQueued). So no observer ever sees a computed
//   value that disagrees with its sources, and a diamond runs its last function once. The outermost
//   write announces the last computed property at once rather than through the queue when
//   nothing waits before it (recompute), and a write that one computed property alone hears of,
//   which no other reads (nodeRead), recomputes and announces it without a list
//   (propagateAlone): the usual case, and the cheapest.
// - Nested writes: a write made by an observer while values are announced recomputes at once
//   (so every value is current whenever an observer runs) and queues its computed properties'
//   announcements behind those waiting; the outermost write announces them all (announceQueued). A
//   property already waiting is announced once, with its current value.
// - Exceptions, each rule in one function: a computing function that throws leaves its property
//   with its last value; the others are still recomputed and announced, then the first such
//   exception reaches the writer (computingFailed). An observer's exception ends the
//   announcements: those still waiting are dropped (their values stay stored), and it reaches
//   the writer (announcementsFailed).
// - Batches: while a batch is open on this thread, a write to a property that is observed or has
//   dependents is stored and noted (pendingOf, batch_state.hpp), once per property, the note found
//   by the property's address in constant time (Notes); when the outermost batch ends (endBatch),
//   every computed property depending on a noted one is recomputed once, then each noted property
//   is announced once with its last value, then the computed ones. A property noted only for its
//   dependents (written while observed with old and new values, which hear of it at once, or
//   moved from) is not announced again, nor is what its earlier writes noted once a write is
//   announced at once (announcingAtOnce); a computed property rebound in the batch and
//   recomputed at its end is announced once, with the recomputed ones.
// - Lifetimes: destroying a source orphans the computed properties that read it (they keep
//   their last value and leave their other sources); destroying a computed property unlinks it
//   from its sources, from the queue of announcements (doubly linked, so in constant time) and
//   from a batch's notes.
// - Threads: the state of propagations and batches is per thread (graph, batch_state.hpp); a
//   graph of properties is used by one thread at a time. Besides it, a process-wide count
//   (graphThreads) of the threads that may have a batch open or a recomputation running lets an
//   observed write see that none has with one load of an ordinary variable.

#include <exception>
#include <memory>
#include <utility>

#include "property/detail/batch_state.hpp"
#include "property/detail/config.hpp"
#include "property/detail/dependents.hpp"
#include "property/detail/graph_node.hpp"

namespace property::detail {

/// Lists, depth first, every computed property depending on `d` not listed yet, each before
/// those computed from it, in front of `list`. `Deeper` lists those of the next level.
// computed_diamond/property: a write takes 359 instructions without it, 341 with (clang++)
template <void (*Deeper)(Node*&, const Dependents&) noexcept>
// NOLINTNEXTLINE(misc-no-recursion): as deep as the graph, which its types bound
PROPERTY_DETAIL_ALWAYS_INLINE inline void markLevel(Node*& list, const Dependents& d) noexcept {
    for (Link* l = d.head(); l != nullptr; l = l->next) {
        Node& n = *l->node;
        if ((n.graphFlags & nodeMarked) == 0) {
            n.graphFlags |= nodeMarked;
            if ((n.graphFlags & nodeRead) != 0) {
                Deeper(list, *n.graphDependents);
            }
            n.graphNext = list;
            list = &n;
        }
    }
}

// NOLINTNEXTLINE(misc-no-recursion): as deep as the graph, which its types bound
inline void markDeeper(Node*& list, const Dependents& d) noexcept {
    markLevel<&markDeeper>(list, d);
}

/// As markLevel, the first level inlined (usually the only one).
inline void mark(Node*& list, const Dependents& d) noexcept {
    markLevel<&markDeeper>(list, d);
}

/// As mark, the second level unrolled too: as deep as a diamond.
inline void markTwoLevels(Node*& list, const Dependents& d) noexcept {
    markLevel<&mark>(list, d);
}

void endBatch();

/// The rule for a computing function's exception, while it is handled: its property keeps its
/// last value and is not announced; the other properties are still recomputed and announced,
/// and the first such exception (kept in `failed`) reaches the writer after them (propagate).
inline void computingFailed(Graph& g, Node& n, std::exception_ptr& failed) noexcept {
    recomputed(g, n, false, false);
    if (!failed) {
        failed = std::current_exception();
    }
}

/// Ends the batch in which computing functions' writes were made.
// NOLINTNEXTLINE(misc-no-recursion): computing functions write
inline void endComputingBatch() {
    endBatch();
}

/// Recomputes every property of `list` in order and queues its announcement; the first
/// exception of a computing function is kept in `failed`, and that property keeps its value.
/// Writes made by the computing functions are made as in a batch that ends after them. With
/// `announceLast` (the outermost write, once the written property's observers, if any, have
/// been called), the last property is announced at once, not queued, when nothing has to come
/// before it: no announcement waits, and no computing function failed or wrote.
// NOLINTNEXTLINE(misc-no-recursion): computing functions write
inline void recompute(Graph& g, Node* list, std::exception_ptr& failed, bool announceLast = false) {
    openBatch(g);
    while (list != nullptr) {
        Node& n = *list;
        list = n.graphNext;
        n.graphNext = nullptr;
        unsigned done = 0;
        try {
            done = n.graphOps->recompute(n);
        } catch (...) {
            computingFailed(g, n, failed);
            continue;
        }
        const bool announce = (done & recomputedAnnounce) != 0;
        const bool changed = (done & recomputedChanged) != 0;
        if (announceLast && announce && list == nullptr && g.announceHead == nullptr &&
            g.notes == nullptr && !failed) {
            --g.batches;                  // the recomputation has ended
            n.graphFlags &= ~nodeMarked;  // an observer's write may mark it again
            n.graphOps->announce(n, changed);
            return;
        }
        recomputed(g, n, announce, changed);
    }
    if (--g.batches == 0 && g.notes != nullptr) {
        endComputingBatch();  // what the computing functions wrote
    }
}

/// Marks and recomputes everything depending on `d`.
inline void recomputeDependents(Graph& g, const Dependents& d, std::exception_ptr& failed) {
    Node* list = nullptr;
    mark(list, d);
    recompute(g, list, failed);
}

/// The rule for an observer's exception (or a store's) during a propagating write, while it is
/// handled: the write ends, and the outermost one drops the computed properties still waiting
/// to be announced (their values stay stored); the exception goes on to the writer. The
/// observers' own list drops its waiting values by its own rule (Announcement::abandon).
inline void announcementsFailed(Graph& g, bool outermost) noexcept {
    --g.writes;
    if (outermost) {
        dropQueue(g);
    }
}

/// Runs one propagating write: `step(failed)` stores, recomputes and announces the written
/// property; then the outermost write announces the queued computed properties. A computing
/// function's exception (kept in `failed`) is rethrown after the announcements.
// computed_diamond/property: a write takes 357 instructions without it, 341 with (clang++)
template <class Step>
PROPERTY_DETAIL_ALWAYS_INLINE inline void propagate(Step&& step) {  // NOLINT(misc-no-recursion)
    Graph& g = graph;
    const bool outermost = g.writes++ == 0;
    std::exception_ptr failed;
    try {
        step(failed);
        if (outermost) {
            announceQueued(g);
        }
    } catch (...) {
        announcementsFailed(g, outermost);
        throw;
    }
    --g.writes;
    if (failed) {
        std::rethrow_exception(failed);
    }
}

/// For a property's update (NodeOps): ends the recomputation of `n`, the one property
/// propagateAlone recomputes, just stored, which found `done`; returns true when `n` is then to
/// be announced at once. If its function wrote, the batch of those writes ends first, with
/// `n`'s announcement queued behind theirs.
inline bool recomputedAlone(Graph& g, Node& n, unsigned done) {
    const bool announce = (done & recomputedAnnounce) != 0;
    if (--g.batches != 0 || g.notes == nullptr) {
        return announce;
    }
    recomputed(g, n, announce, (done & recomputedChanged) != 0);
    endComputingBatch();
    return false;
}

/// The outermost write to a property that `n` alone reads, and nothing reads `n`: recomputes
/// and announces `n` as propagate and recompute do, in one call (NodeOps::update), without a
/// list or a queue.
inline void propagateAlone(Node& n) {
    propagate([&](std::exception_ptr& failed) { n.graphOps->update(n, failed); });
}

/// After a write, outside any batch, to a property with dependents `d` and no observer:
/// marks, recomputes and announces, as propagate does; the outermost write announces the last
/// computed property at once where nothing comes before it (see recompute).
// NOLINTNEXTLINE(misc-no-recursion): observers write
inline void propagateMarked(const Dependents& d) {
    Graph& g = graph;
    const bool outermost = g.writes == 0;
    propagate([&](std::exception_ptr& failed) {
        Node* list = nullptr;
        markTwoLevels(list, d);
        recompute(g, list, failed, outermost);
    });
}

/// As propagateMarked, for every property type; the usual shape, one computed property reading
/// the written one and none reading that one, without a list. The written property has no
/// observer list, so its word holds the chain's head.
// NOLINTNEXTLINE(misc-no-recursion): observers write
inline void propagateUnobserved(const Dependents& d) {
    const Link& first = *d.load();
    if (graph.writes == 0 && first.next == nullptr && (first.node->graphFlags & nodeRead) == 0) {
        propagateAlone(*first.node);
    } else {
        propagateMarked(d);
    }
}

/// Ends the outermost batch: recomputes what depends on the properties written in it, then
/// announces each of those once, then the computed ones.
inline void endBatch() {  // NOLINT(misc-no-recursion): computing functions' writes end a batch
    Graph& g = graph;
    std::unique_ptr<Notes> notes(std::exchange(g.notes, nullptr));
    if (!notes) {
        return;
    }
    Flush flush{notes.get(), g.flushes};
    g.flushes = &flush;
    struct Restore {
        Graph& g;
        Flush* outer;
        ~Restore() { g.flushes = outer; }
    } const restore{g, flush.outer};
    // NOLINTNEXTLINE(misc-no-recursion): computing functions write
    propagate([&](std::exception_ptr& failed) {
        Node* list = nullptr;
        for (const Pending& p : notes->list) {
            if (p.dependents != nullptr) {
                mark(list, *p.dependents);
            }
        }
        recompute(g, list, failed);
        for (const Pending& note : notes->list) {
            const Pending p = note;  // an observer may destroy the property: forget changes note
            if (p.gs == nullptr || !p.heard) {
                continue;
            }
            if (p.node != nullptr && (p.node->graphFlags & nodeQueued) != 0) {
                // Rebound, then recomputed: announced once, with the recomputed ones.
                p.node->graphFlags |= p.changed ? nodeChanged : 0U;
                continue;
            }
            p.announce(p.gs, p.changed);
        }
    });
}

}  // namespace property::detail
