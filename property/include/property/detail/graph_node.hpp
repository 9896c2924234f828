#pragma once

// A computed property as the graph sees it (GraphNode, with its NodeOps and flags), and the queue
// of computed properties waiting to be announced after a propagation recomputed them
// (recomputed, dequeue, announceQueued, dropQueue). The propagation itself is in graph.hpp.
//
// Invariants (the reasons are in docs/internals.md, "graph_node.hpp"):
// - A node is in the queue at most once (nodeQueued); the queue is doubly linked, so that a
//   computed property being destroyed leaves it in constant time.
// - nodeMarked is set exactly while the node is listed to be recomputed.
// - Nothing here allocates.

#include <exception>

#include "property/detail/batch_state.hpp"
#include "property/detail/dependents.hpp"

namespace property::detail {

// What recompute found: the value is to be announced (someone observes it), it changed.
inline constexpr unsigned recomputedAnnounce = 1;
inline constexpr unsigned recomputedChanged = 2;

/// What the graph does to a computed property, whatever its types.
struct NodeOps {
    unsigned (*recompute)(Node&);  // runs the function and stores; may throw, keeping the value
    void (*announce)(Node&, bool changed);
    void (*orphan)(Node&) noexcept;  // a source is going: leave every source, keep the value
    // For propagateAlone: runs the function and stores, as recompute does, then ends the
    // recomputation (recomputedAlone) and announces, all in one call; a computing function's
    // exception is kept in the second argument (computingFailed).
    void (*update)(Node&, std::exception_ptr& failed);
};

// The bits of Node::graphFlags.
inline constexpr unsigned nodeMarked = 1;   // listed to be recomputed
inline constexpr unsigned nodeQueued = 2;   // waiting in the queue of announcements
inline constexpr unsigned nodeChanged = 4;  // ...as a write that changed the value
inline constexpr unsigned nodeOrphaned = 8;
inline constexpr unsigned nodeRead = 16;  // another computed property has read it (kept after)

/// A computed property, as the graph sees it (a private base of ComputedGS; its name and its
/// members' names are prefixed so that they hide no name of a class-type value).
struct GraphNode {
    GraphNode(const NodeOps& ops, Dependents& own) noexcept
        : graphOps(&ops), graphDependents(&own) {}
    GraphNode(const GraphNode&) = delete;
    GraphNode& operator=(const GraphNode&) = delete;
    ~GraphNode() = default;

    const NodeOps* graphOps;
    Dependents* graphDependents;        // the computed properties that read this one
    Node* graphNext = nullptr;          // the next to recompute
    Node* graphAnnounceNext = nullptr;  // the next in the queue of announcements
    Node* graphAnnouncePrev = nullptr;  // and the one before it
    unsigned graphFlags = 0;
};

inline void Dependents::orphanAll() const noexcept {
    while (Link* first = head()) {
        Node& n = *first->node;
        n.graphOps->orphan(n);  // unlinks every link of n, this chain's head among them
    }
}

/// Takes `n` off the list of those to recompute and, if `announce`, queues its announcement.
inline void recomputed(Graph& g, Node& n, bool announce, bool changed) noexcept {
    const unsigned was = n.graphFlags;
    n.graphFlags = (was & ~nodeMarked) | (announce ? nodeQueued : 0U) |
                   (announce && changed ? nodeChanged : 0U);
    if (!announce || (was & nodeQueued) != 0) {
        return;
    }
    n.graphAnnounceNext = nullptr;
    n.graphAnnouncePrev = g.announceTail;
    if (g.announceTail != nullptr) {
        g.announceTail->graphAnnounceNext = &n;
    } else {
        g.announceHead = &n;
    }
    g.announceTail = &n;
}

/// Takes `n` out of the queue of announcements, if it waits there.
inline void dequeue(Graph& g, Node& n) noexcept {
    if ((n.graphFlags & nodeQueued) == 0) {
        return;
    }
    (n.graphAnnouncePrev != nullptr ? n.graphAnnouncePrev->graphAnnounceNext : g.announceHead) =
        n.graphAnnounceNext;
    (n.graphAnnounceNext != nullptr ? n.graphAnnounceNext->graphAnnouncePrev : g.announceTail) =
        n.graphAnnouncePrev;
    n.graphAnnounceNext = nullptr;
    n.graphAnnouncePrev = nullptr;
    n.graphFlags &= ~(nodeQueued | nodeChanged);
}

/// Announces the queued computed properties, in order, until none waits.
inline void announceQueued(Graph& g) {
    while (Node* n = g.announceHead) {
        g.announceHead = n->graphAnnounceNext;
        if (g.announceHead != nullptr) {
            g.announceHead->graphAnnouncePrev = nullptr;
        } else {
            g.announceTail = nullptr;
        }
        n->graphAnnounceNext = nullptr;
        const unsigned was = n->graphFlags;
        n->graphFlags = was & ~(nodeQueued | nodeChanged);
        n->graphOps->announce(*n, (was & nodeChanged) != 0);
    }
}

inline void dropQueue(Graph& g) noexcept {
    while (Node* n = g.announceHead) {
        g.announceHead = n->graphAnnounceNext;
        n->graphAnnounceNext = nullptr;
        n->graphAnnouncePrev = nullptr;
        n->graphFlags &= ~(nodeQueued | nodeChanged);
    }
    g.announceTail = nullptr;
}

}  // namespace property::detail
