#pragma once

// The graph of computed properties and the propagation of writes through it: which computed
// properties read which properties (Link, Dependents, Node), and the steps that keep every
// computed value equal to its function of its sources before any observer runs.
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
//   the computed properties' in that order (drain). So no observer ever sees a computed value
//   that disagrees with its sources, and a diamond runs its last function once. The outermost
//   write announces the last computed property at once rather than through the queue when
//   nothing waits before it (recompute), and a write that one computed property alone hears of,
//   which no other reads (nodeRead), recomputes and announces it without a list
//   (propagateAlone): the usual case, and the cheapest.
// - Nested writes: a write made by an observer while values are announced recomputes at once
//   (so every value is current whenever an observer runs) and queues its computed properties'
//   announcements behind those waiting; the outermost write announces them all (drain). A
//   property already waiting is announced once, with its current value.
// - Exceptions: a computing function that throws leaves its property with its last value; the
//   others are still recomputed and announced, then the first such exception reaches the
//   writer. An observer's exception ends the announcements: those still waiting are dropped
//   (their values stay stored), and it reaches the writer.
// - Batches: while a batch is open on this thread, a write to a property that is observed or has
//   dependents is stored and noted (pendingOf), once per property, the note found by the
//   property's address in constant time (Notes); when the outermost batch ends (endBatch), every
//   computed property depending on a noted one is recomputed once, then each noted property is
//   announced once with its last value, then the computed ones. A property noted only for its
//   dependents (written while observed with old and new values, which hear of it at once, or
//   moved from) is not announced again, nor is what its earlier writes noted once a write is
//   announced at once (announcingAtOnce); a computed property rebound in the batch and
//   recomputed at its end is announced once, with the recomputed ones.
// - Lifetimes: destroying a source orphans the computed properties that read it (they keep
//   their last value and leave their other sources); destroying a computed property unlinks it
//   from its sources, from the queue of announcements (doubly linked, so in constant time) and
//   from a batch's notes.
// - Test hook: Graph::searched counts the entries the searches of notes examine, so that tests
//   can tell that no batch operation's cost grows with the number of properties.
// - Threads: the state of propagations and batches is per thread (graph); a graph of
//   properties is used by one thread at a time. Besides it, a process-wide count (graphThreads)
//   of the threads that may have a batch open or a recomputation running lets an observed write
//   see that none has with one load of an ordinary variable (see GraphThreads).

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "property/detail/config.hpp"

namespace property::detail {

struct GraphNode;
using Node = GraphNode;  // the graph's own name for it
class Dependents;

/// One edge of the graph: a computed property (`node`) reading a source. Lives in the computed
/// property, linked into the source's chain.
struct Link {
    Link* next = nullptr;
    Link** prev = nullptr;  // what points to this link in its chain; null while unlinked
    Node* node = nullptr;

    void attach(Dependents& d, Node& n) noexcept;

    /// In debug builds, asserts that the chain still holds this link: what points to a linked
    /// link is the link itself, unless its source was constructed after the computed property
    /// linked into it, and the source's construction forgot the link.
    void check() const noexcept {
        assert((prev == nullptr || *prev == this) &&
               "property::Computed: a source was constructed after the computed property that "
               "reads it; in a class, declare the sources before the computed member");
    }

    void detach() noexcept {
        check();
        if (prev != nullptr) {
            *prev = next;
            if (next != nullptr) {
                next->prev = prev;
            }
            prev = nullptr;
            next = nullptr;
        }
    }
};

// The bits of ListedDependents::gate.
inline constexpr std::uint8_t gateChain = 1;  // computed properties may read the property
inline constexpr std::uint8_t gateSlow = 2;   // no observer left, held, muted or keeping values

/// What an observer list holds for the graph while it exists: the head of the chain of
/// computed properties that read its property, and the gate: zero while nothing but an
/// announcement in progress can keep a write from the usual path, so that a write tests one byte
/// for all of it. gateChain is set when the chain gains a link and cleared only when the list
/// finds the chain empty, so it may stay set a while. The gate is one byte so that each store to
/// it and each test of it has the same width (a wider load cannot take a narrower store's value
/// on its way to memory, and waits for it); and no write on the usual path stores to it.
struct ListedDependents {
    Link* head = nullptr;
    std::uint8_t gate = 0;

    void gateOn(std::uint8_t bits) noexcept { gate = static_cast<std::uint8_t>(gate | bits); }
};

/// The one word a notifying property keeps for its observers and for the computed properties
/// that read it: null while it has neither, so that such a property's write tests one word and
/// only stores; while it has no observer list, the head of the chain of computed properties
/// that read it; while it has one, that list (ListedDependents, tagged in the word's lowest bit),
/// which then holds the chain's head. Destroying it orphans the computed properties.
class Dependents {
public:
    Dependents() noexcept = default;
    Dependents(const Dependents&) = delete;
    Dependents& operator=(const Dependents&) = delete;
    ~Dependents() {
        if (word != nullptr) {
            orphanAll();
        }
    }

    /// True while the property has neither observer list nor dependents.
    [[nodiscard]] bool quiet() const noexcept { return word == nullptr; }

    /// Whether `w`, a value of the word, is an observer list.
    static bool listed(const Link* w) noexcept {
        return (reinterpret_cast<std::uintptr_t>(w) & 1U) != 0;
    }

    /// The observer list the word `w` holds (listed(w) must be true). Untagged as a number: g++,
    /// which may see in the same function that the word holds a computed property's link, would
    /// otherwise take the list for a part of that property and warn of reads outside it.
    static ListedDependents& listOf(Link* w) noexcept {
        const std::uintptr_t list = reinterpret_cast<std::uintptr_t>(w) - 1U;
        return *reinterpret_cast<ListedDependents*>(list);  // NOLINT(performance-no-int-to-ptr)
    }

    /// The word, as a write reads it first.
    [[nodiscard]] Link* load() const noexcept { return word; }

    /// The observer list, or null.
    [[nodiscard]] ListedDependents* list() const noexcept {
        return listed(word) ? &listOf(word) : nullptr;
    }

    /// The first computed property reading it, or null.
    [[nodiscard]] Link* head() const noexcept { return listed(word) ? listOf(word).head : word; }

    [[nodiscard]] bool empty() const noexcept { return head() == nullptr; }

    /// Where the chain's head is kept: in the word, or in the observer list.
    Link*& slot() noexcept { return listed(word) ? listOf(word).head : word; }

    /// Makes `l`, which holds no chain, the observer list: the chain moves into it.
    void install(ListedDependents& l) noexcept {
        l.head = word;
        if (l.head != nullptr) {
            l.head->prev = &l.head;
            l.gateOn(gateChain);
        }
        word = reinterpret_cast<Link*>(reinterpret_cast<char*>(&l) + 1);
    }

    /// Takes the observer list away (list() must not be null): the chain comes back to the word.
    void uninstall() noexcept {
        word = std::exchange(listOf(word).head, nullptr);
        if (word != nullptr) {
            word->prev = &word;
        }
    }

    void orphanAll() const noexcept;

private:
    Link* word = nullptr;
};

inline void Link::attach(Dependents& d, Node& n) noexcept {
    if (ListedDependents* l = d.list()) {
        l->gateOn(gateChain);
    }
    Link*& head = d.slot();
    node = &n;
    next = head;
    prev = &head;
    if (next != nullptr) {
        next->prev = &next;
    }
    head = this;
}

// What recompute found: the value is to be announced (someone observes it), it changed.
inline constexpr unsigned recomputedAnnounce = 1;
inline constexpr unsigned recomputedChanged = 2;

/// What the graph does to a computed property, whatever its types.
struct NodeOps {
    unsigned (*recompute)(Node&);  // runs the function and stores; may throw, keeping the value
    void (*announce)(Node&, bool changed);
    void (*orphan)(Node&) noexcept;  // a source is going: leave every source, keep the value
    // For propagateAlone: runs the function and stores, as recompute does, then ends the
    // recomputation (recomputedAlone) and announces, all in one call.
    void (*update)(Node&);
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

/// A property written (or a computed one rebound) during a batch, to announce when it ends.
struct Pending {
    const void* gs;          // null once the property is destroyed
    Dependents* dependents;  // its dependents, to recompute when the batch ends
    void (*announce)(const void*, bool changed);
    Node* node;    // the computed property, where one was rebound: announced once at the end
    bool changed;  // a write changed the value
    bool heard;    // a write was made that its observers are to hear of at the end
};

/// Compares two properties' addresses, counting the comparison in `searched` (Graph's).
struct SameProperty {
    std::size_t* searched;
    bool operator()(const void* a, const void* b) const noexcept {
        ++*searched;
        return a == b;
    }
};

/// The notes of one batch: one per property, in the order first noted, and where each is, by the
/// property's address, so that a write or a destruction finds its note in constant time.
struct Notes {
    explicit Notes(std::size_t* searched)
        : where(0, std::hash<const void*>(), SameProperty{searched}) {}

    std::vector<Pending> list;
    std::unordered_map<const void*, std::size_t, std::hash<const void*>, SameProperty> where;
};

/// The notes of a batch being ended, while its properties are announced.
struct Flush {
    Notes* notes;
    Flush* outer;
};

/// The propagation state of one thread. Trivially destructible, so that reading it costs what
/// reading a plain variable costs.
struct Graph {
    Node* announceHead = nullptr;
    Node* announceTail = nullptr;
    Notes* notes = nullptr;    // owned: the open batch's
    Flush* flushes = nullptr;  // batches being ended, innermost first
    unsigned batches = 0;      // open batches
    unsigned writes = 0;       // propagating writes in progress
    bool raised = false;       // counted in graphThreads
    unsigned idle = 0;         // observed writes made since, with nothing open
    std::size_t searched = 0;  // notes compared by the searches (a test hook)
};

inline thread_local Graph graph;

/// The number of threads counted as possibly having a batch open or a recomputation running
/// (computing functions' writes are batched too). An observed write tests it instead of this
/// thread's graph (through its observer list, which keeps the count's address): it is no
/// thread-local, so the test is a load or two and a well-predicted branch even in
/// position-independent code, where reading a thread-local calls the runtime. A thread
/// sees its own count at once, so a zero read on this thread is exact for it; other threads'
/// counts only send its writes to the precise test (graphIdle). Each thread counts itself once,
/// when it first opens a batch or recomputes (raiseGraph), and stays counted while it keeps using
/// the graph, so that recomputations make no atomic read-modify-write; it is uncounted after
/// idleWritesToLower observed writes made with nothing open, or when it ends. On a cache line of
/// its own: only those rare counts write it.
struct alignas(64) GraphThreads {
    std::atomic<unsigned> count{0};
};

inline GraphThreads graphThreads;

inline constexpr unsigned idleWritesToLower = 64;

/// Whether this thread or another may have a batch open or a recomputation running.
[[nodiscard]] inline bool graphMayBeBusy() noexcept {
    return graphThreads.count.load(std::memory_order_relaxed) != 0;
}

/// Uncounts this thread (it must be counted).
PROPERTY_DETAIL_NOINLINE inline void lowerGraph(Graph& g) noexcept {
    g.raised = false;
    graphThreads.count.fetch_sub(1, std::memory_order_relaxed);
}

/// Uncounts the thread that ends while counted.
struct LowerAtExit {
    LowerAtExit() noexcept = default;
    LowerAtExit(const LowerAtExit&) = delete;
    LowerAtExit& operator=(const LowerAtExit&) = delete;
    ~LowerAtExit() {
        if (graph.raised) {
            lowerGraph(graph);
        }
    }
};

/// Counts this thread (it must not be counted), before it opens a batch or recomputes.
PROPERTY_DETAIL_NOINLINE inline void raiseGraph(Graph& g) noexcept {
    static thread_local const LowerAtExit atExit;
    g.raised = true;
    g.idle = 0;
    graphThreads.count.fetch_add(1, std::memory_order_relaxed);
}

/// Opens a batch, or the batch in which a recomputation's writes are made.
PROPERTY_DETAIL_ALWAYS_INLINE inline void openBatch(Graph& g) noexcept {
    ++g.batches;
    if (PROPERTY_DETAIL_UNLIKELY(!g.raised)) {
        raiseGraph(g);
    }
}

/// After an observed write that graphMayBeBusy sent to the graph found nothing open on this
/// thread: uncounts this thread after idleWritesToLower such writes.
inline void graphIdle(Graph& g) noexcept {
    if (g.raised && ++g.idle == idleWritesToLower) {
        lowerGraph(g);
    }
}

/// Lists, depth first, every computed property depending on `d` not listed yet, each before
/// those computed from it, in front of `list`. `Deeper` lists those of the next level.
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
PROPERTY_DETAIL_ALWAYS_INLINE inline void mark(Node*& list, const Dependents& d) noexcept {
    markLevel<&markDeeper>(list, d);
}

/// As mark, the second level inlined too: as deep as a diamond.
PROPERTY_DETAIL_ALWAYS_INLINE inline void markTwoLevels(Node*& list, const Dependents& d) noexcept {
    markLevel<&mark>(list, d);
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

void endBatch();

/// Ends the batch in which computing functions' writes were made (out of line: it is rare).
// NOLINTNEXTLINE(misc-no-recursion): computing functions write
PROPERTY_DETAIL_NOINLINE inline void endComputingBatch() {
    endBatch();
}

/// Recomputes every property of `list` in order and queues its announcement; the first
/// exception of a computing function is kept in `failed`, and that property keeps its value.
/// Writes made by the computing functions are made as in a batch that ends after them. With
/// `announceLast` (the outermost write, once the written property's observers, if any, have
/// been called), the last property is announced at once, not queued, when nothing has to come
/// before it: no announcement waits, and no computing function failed or wrote.
// NOLINTNEXTLINE(misc-no-recursion): computing functions write
PROPERTY_DETAIL_ALWAYS_INLINE inline void recompute(Graph& g, Node* list,
                                                    std::exception_ptr& failed,
                                                    bool announceLast = false) {
    openBatch(g);
    while (list != nullptr) {
        Node& n = *list;
        list = n.graphNext;
        n.graphNext = nullptr;
        unsigned done = 0;
        try {
            done = n.graphOps->recompute(n);
        } catch (...) {
            recomputed(g, n, false, false);
            if (!failed) {
                failed = std::current_exception();
            }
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
    if (--g.batches == 0 && PROPERTY_DETAIL_UNLIKELY(g.notes != nullptr)) {
        endComputingBatch();  // what the computing functions wrote
    }
}

/// Marks and recomputes everything depending on `d`.
PROPERTY_DETAIL_ALWAYS_INLINE inline void recomputeDependents(Graph& g, const Dependents& d,
                                                              std::exception_ptr& failed) {
    Node* list = nullptr;
    mark(list, d);
    recompute(g, list, failed);
}

/// Announces the queued computed properties, in order, until none waits.
inline void drain(Graph& g) {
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

/// Runs one propagating write: `step(failed)` stores, recomputes and announces the written
/// property; then the outermost write announces the queued computed properties. A computing
/// function's exception (kept in `failed`) is rethrown after the announcements.
template <class Step>
PROPERTY_DETAIL_ALWAYS_INLINE inline void propagate(Step&& step) {  // NOLINT(misc-no-recursion)
    Graph& g = graph;
    const bool outermost = g.writes++ == 0;
    std::exception_ptr failed;
    try {
        step(failed);
        if (outermost) {
            drain(g);
        }
    } catch (...) {
        --g.writes;
        if (outermost) {
            dropQueue(g);
        }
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
    if (PROPERTY_DETAIL_LIKELY(--g.batches != 0 || g.notes == nullptr)) {
        return announce;
    }
    recomputed(g, n, announce, (done & recomputedChanged) != 0);
    endComputingBatch();
    return false;
}

/// What propagateAlone does when its update threw: if the function did (the recomputation
/// has not ended), what it wrote is announced first and the property keeps its value; an
/// observer's exception drops what waits, as propagate does. Then the exception leaves. Called
/// while the exception is handled.
PROPERTY_DETAIL_NOINLINE inline void failedAlone(Graph& g) {
    const std::exception_ptr failed = std::current_exception();
    if (g.batches != 0) {
        try {
            if (--g.batches == 0 && g.notes != nullptr) {
                endComputingBatch();
            }
            drain(g);
        } catch (...) {
            g.writes = 0;
            dropQueue(g);
            throw;
        }
    } else {
        dropQueue(g);
    }
    g.writes = 0;
    std::rethrow_exception(failed);
}

/// The outermost write to a property that `n` alone reads, and nothing reads `n`: recomputes
/// and announces `n` as propagate and recompute do, in one call, without a list or a queue.
/// While the function runs, the recomputation holds a batch open (as recompute does): one, as
/// none is open outside; so an exception tells by `g.batches` whether it came from the
/// function (1) or, the recomputation ended, from an observer (0).
PROPERTY_DETAIL_ALWAYS_INLINE inline void propagateAlone(Graph& g, Node& n) {
    g.writes = 1;
    openBatch(g);
    try {
        n.graphOps->update(n);
        if (PROPERTY_DETAIL_UNLIKELY(g.announceHead != nullptr)) {
            drain(g);  // what the observers' writes queued
        }
    } catch (...) {
        failedAlone(g);
    }
    g.writes = 0;
}

/// After a write, outside any batch, to a property with dependents `d` and no observer:
/// marks, recomputes and announces, as propagate does; the outermost write announces the last
/// computed property at once where nothing comes before it (see recompute).
// NOLINTNEXTLINE(misc-no-recursion): observers write
PROPERTY_DETAIL_NOINLINE inline void propagateMarked(const Dependents& d) {
    Graph& g = graph;
    const bool outermost = g.writes == 0;
    propagate([&](std::exception_ptr& failed) PROPERTY_DETAIL_INLINE_LAMBDA {
        Node* list = nullptr;
        markTwoLevels(list, d);
        recompute(g, list, failed, outermost);
    });
}

/// As propagateMarked, for every property type, out of line; the usual shape, one computed
/// property reading the written one and none reading that one, without a list. The written
/// property has no observer list, so its word holds the chain's head.
// NOLINTNEXTLINE(misc-no-recursion): observers write
PROPERTY_DETAIL_NOINLINE inline void propagateUnobserved(const Dependents& d) {
    Graph& g = graph;
    const Link& first = *d.load();
    if (PROPERTY_DETAIL_LIKELY(g.writes == 0 && first.next == nullptr &&
                               (first.node->graphFlags & nodeRead) == 0)) {
        propagateAlone(g, *first.node);
    } else {
        propagateMarked(d);
    }
}

/// The note of property `gs` in the open batch, made if there is none: amortised constant
/// time. May throw std::bad_alloc, and then notes nothing.
inline Pending& pendingOf(Graph& g, const void* gs, Dependents* d,
                          void (*announce)(const void*, bool)) {
    if (g.notes == nullptr) {
        g.notes = new Notes(&g.searched);
    }
    Notes& notes = *g.notes;
    const auto found = notes.where.find(gs);
    if (found != notes.where.end()) {
        return notes.list[found->second];
    }
    if (notes.list.size() == notes.list.capacity()) {
        notes.list.reserve(std::max<std::size_t>(8, 2 * notes.list.capacity()));
    }
    notes.where.emplace(gs, notes.list.size());
    notes.list.push_back(Pending{gs, d, announce, nullptr, false, false});  // room was made
    return notes.list.back();
}

/// Before a write to property `gs` that its observers hear of at once during the open batch: its
/// note, if any, no longer announces what the batch's earlier writes left (a later write may note
/// it again), so that the batch's end does not announce the same value a second time.
inline void announcingAtOnce(Graph& g, const void* gs) noexcept {
    if (g.notes != nullptr) {
        const auto found = g.notes->where.find(gs);
        if (found != g.notes->where.end()) {
            Pending& p = g.notes->list[found->second];
            p.changed = false;
            p.heard = false;
        }
    }
}

/// Forgets property `gs`, being destroyed, in the batches open or being ended on this thread.
inline void forget(Graph& g, const void* gs) noexcept {
    auto scrub = [gs](Notes* notes) {
        if (notes != nullptr) {
            const auto found = notes->where.find(gs);
            if (found != notes->where.end()) {
                Pending& p = notes->list[found->second];
                p.gs = nullptr;
                p.dependents = nullptr;
                p.node = nullptr;
                notes->where.erase(found);
            }
        }
    };
    scrub(g.notes);
    for (Flush* f = g.flushes; f != nullptr; f = f->outer) {
        scrub(f->notes);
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
