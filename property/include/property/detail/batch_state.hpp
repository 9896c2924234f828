#pragma once

// What a thread keeps of its batches and of its writes propagating through the graph (Graph, the
// thread-local `graph`), the notes of an open batch (Pending, Notes, pendingOf, announcingAtOnce,
// forget), and the process-wide count of the threads that may have a batch open or a
// recomputation running (GraphThreads).
//
// Invariants (the reasons are in docs/internals.md, "batch_state.hpp"):
// - An open batch has at most one note per property, in the order first noted, found by the
//   property's address in amortised constant time (Notes). pendingOf makes a note, allocating
//   before it records anything: a std::bad_alloc notes nothing.
// - A property destroyed while noted is forgotten (forget), in the open batch and in those being
//   ended (Flush): its note stays in place, emptied, so the others' positions stay true.
// - A write that the property's observers hear of at once during the batch clears what its note
//   would announce (announcingAtOnce), so that the batch's end does not announce the same value
//   again; a later write may note it anew.
// - Graph::batches counts this thread's open batches and recomputations (a recomputation opens
//   one for the computing functions' writes: openBatch). The outermost batch ends (endBatch, in
//   graph.hpp) when it returns to zero.
// - Graph is trivially destructible, so that reading it costs what reading a plain thread-local
//   variable costs.
// - A thread is counted in graphThreads from its first batch or recomputation (raiseGraph) until
//   idleWritesToLower observed writes have found nothing open (graphIdle), or until it ends. A
//   zero count tells a writer, with one relaxed load, that no batch is open on its own thread.
// - Graph::searched counts the notes the searches compare: a test hook.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "property/detail/dependents.hpp"

namespace property::detail {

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
inline void lowerGraph(Graph& g) noexcept {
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
inline void raiseGraph(Graph& g) noexcept {
    static thread_local const LowerAtExit atExit;
    g.raised = true;
    g.idle = 0;
    graphThreads.count.fetch_add(1, std::memory_order_relaxed);
}

/// Opens a batch, or the batch in which a recomputation's writes are made.
inline void openBatch(Graph& g) noexcept {
    ++g.batches;
    if (!g.raised) {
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

}  // namespace property::detail
