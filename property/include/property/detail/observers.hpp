#pragma once

// The observers of one notifying property and the announcement of writes to them:
// detail::Observers<T, PerThread>, the one member NotifyingGS adds. It knows nothing of
// getter-setters: each write reaches it as "store the value" and "read the stored value".
//
// Rules it keeps, for one property on one thread, and where:
// - Order: observers are called in the order they were connected, once per announced value
//   (callAll). A value tells which observers it is for (`need`): a change-only observer is
//   skipped for a write that left the value equal.
// - Stability: while observers are called, entries neither move nor vanish. An observer
//   disconnected meanwhile is only marked (disconnect); one connected meanwhile waits in `added`
//   and is first called for the next value (connect). tidy settles both once no observer of the
//   list runs: after the announcement, and between two of its values.
// - Callables: an observer's callable may own, make or end any connection, of this list or
//   another, and its destruction may too. So moving entries runs no callable's code (one that is
//   not trivially copyable is kept on the heap: Callback, callback.hpp), and the list destroys a
//   callable only once its own bookkeeping is done: a disconnected entry is marked and its
//   callable taken out (end, disconnectFrom), destroyed at once, or after the announcement where
//   one runs (CallableBox::bury). Destroying callables is the last thing done, after freeing an
//   unused PerThread list, and reads nothing of the list: a destruction that ends the list's last
//   observer or writes its property may free it.
// - Cost per connection: amortised O(1). A list with room for more than indexFrom entries finds
//   a connection by its id through an index (EntryIndex) rather than by a search; ended entries
//   are removed once they are half of a long list (end), or by tidy. connect, disconnect,
//   connected and moving a scoped connection never search or shift the whole list.
// - Nested writes: a write made while an announcement of this list runs on this thread is
//   stored at once and queued in that announcement's backlog (prepareRarely, queued); the backlog
//   is announced in the order written once the value before it has reached everyone (drain). A
//   class-type value still to be announced from the stored one (the value being announced, the
//   last one queued) is copied first when a nested write would overwrite it; so a queued
//   class-type value is copied only when a later write comes before its turn.
// - Exceptions: one handler (run) ends an announcement whose observer threw: the backlog is
//   dropped (its values stay stored, unannounced), the list tidied, the exception rethrown.
// - Allocation failure: each allocation is made before anything it guards changes. connect
//   reserves now the room tidy will need to let a waiting observer join, and prepareRarely a
//   queued write's slot and copies before the store, whatever the getter-setter does to the
//   value; queued, tidy and the announcement allocate nothing. So a std::bad_alloc leaves the
//   list as if the failed operation had not started.
// - Threads: the list of a property whose getter-setter is a ThreadSafeGS (PerThread) keeps its
//   running announcements in a chain per thread (innermost, thread_policy.hpp), so that
//   concurrent writers share only the entries and the counts and gate, which only connect,
//   disconnect, mute and unmute change, never while others write: no write stores to a PerThread
//   list, nested or not.
// - Layout: the one member is a word (Dependents, dependents.hpp) that is null for a property with
//   neither observers nor computed properties reading it, so that its write tests one word and
//   stores; it holds the list (tagged), which then keeps the chain of the computed properties
//   reading the property, or that chain alone. Making or freeing the list moves the chain
//   (ensure, drop). An observed write then tests, with one well-predicted branch (usual), the
//   list's gate (a byte that is zero unless computed properties may read the property or the
//   list is muted, keeping values or without observers: usual), whether an announcement of
//   the list runs, and whether a batch may be open (the graph's business: a process-wide count,
//   not a thread-local, so that the test calls nothing even in position-independent code). The
//   usual announcement is made where the write is, inlined, in the list's own frame
//   (announceValue), so that starting one stores only what changes; what is rarely needed
//   (queueing, the backlog, an observer's exception) is out of line.
// - Memory: once the last observer has ended, the list is freed: a PerThread list when that
//   observer is disconnected outside an announcement (a write cannot free it without racing
//   other writers), any other at the next write (so that connecting again first reuses it).
// - Values stored by other means: announceStored announces a value stored before (computed
//   properties store every value a write changes before announcing any).
// - Muting: while a mute lives (mute/unmute), a write is stored and announced to no observer,
//   not even once the mute has ended; its need is needMuted, which no entry's flags hold. A
//   muted write that waits for its turn still takes it, so the writes around it keep their order
//   and their values before. (Computed properties do not observe their sources: they follow every
//   write, muted or not, through the chain of dependents.) Whether a write is muted is decided
//   when it is made, so a write made before the mute is announced as usual.
// - Old and new values: an observer connected with entryBefore is called with the value before
//   the write too (connectWithBefore). While one is connected, writes take the rare path and copy
//   the value before storing it, each write into a copy of its own (writeSlow, prepareRarely), so
//   that the writes made while it is stored keep theirs; a write that waits for its turn is told
//   the value announced before it (drain). Other lists pay nothing for it.

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/connection.hpp"
#include "property/detail/callback.hpp"
#include "property/detail/config.hpp"
#include "property/detail/graph.hpp"
#include "property/detail/thread_policy.hpp"
#include "property/detail/traits.hpp"

namespace property::detail {

// What an entry observes: the bits of Entry::flags, 0 once it has been disconnected.
inline constexpr unsigned entryLive = 1;
inline constexpr unsigned entryValues = 2;       // called with announced values...
inline constexpr unsigned entryEqualWrites = 4;  // ...also those of writes that changed nothing
inline constexpr unsigned entryBefore = 64;      // called with the value before the write too

/// The flags of an observer of every write, and of changes only.
inline constexpr unsigned observeWrites = entryLive | entryValues | entryEqualWrites;
inline constexpr unsigned observeChanges = entryLive | entryValues;

// What an announced value needs of an entry's flags, one of their bits, so that an entry is
// called when its flags hold it (one test): a changed value, an unchanged one.
inline constexpr unsigned needChanged = entryValues;
inline constexpr unsigned needUnchanged = entryEqualWrites;
// The need of a muted write, whatever it would be else: no entry's flags hold it, so no observer
// is called.
inline constexpr unsigned needMuted = 32;

/// A test hook: null, or where the observer lists add the entries they visit, move or index, and
/// the slots of the index they probe, to find, end and make room for connections (not to call
/// observers), so that a test can tell a cost per connection that stays constant from one that
/// grows with the list, without timing it. Set only by tests, while no other thread uses a list.
inline std::size_t* listStepHook = nullptr;

/// Adds `n` steps to listStepHook's count, if it is set.
inline void countListSteps(std::size_t n) noexcept {
    if (std::size_t* hook = listStepHook) {
        *hook += n;
    }
}

/// What a new entry holds besides its callable. Handed over as one value, so that a connect does
/// not give the addresses of its own variables to the vector's out-of-line emplace_back, which
/// would have it store and reload them.
struct EntryFields {
    std::uint64_t id;
    unsigned flags;
    ScopedConnection* owner;
};

template <class T>
struct Entry {
    template <class F>
    Entry(F&& f, EntryFields e)
        : call(std::forward<F>(f)), id(e.id), owner(e.owner), flags(e.flags) {}

    Callback<T> call;
    std::uint64_t id;
    ScopedConnection* owner = nullptr;  // the scoped connection that owns it, if any
    unsigned flags;
};

/// Where each entry of a long observer list is, by connection id, so that finding one takes a few
/// probes rather than a search of the list. Open addressing with linear probing over a table of a
/// power of two slots, at least four per entry the list has room for (reserve, where the list
/// grows), of which a part of at least four per entry is used: at most half of it is ever filled,
/// so a probe ends soon at an empty slot. A slot holds a position that the list hands out (never
/// 0) for one id; it may be stale (its entry moved away or ended), which the list tells by the id
/// of the entry there (`at`). Filling it up or moving entries makes the list index them all anew
/// (rebuild), which costs about what the list's change did.
class EntryIndex {
public:
    /// Whether there is a table (else the list is short, and searched).
    [[nodiscard]] bool active() const noexcept { return table != nullptr; }

    /// Makes room for a list with room for `entries`; may throw std::bad_alloc, and then changes
    /// nothing. Returns whether the table was made anew: it is then empty, and must be rebuilt.
    bool reserve(std::size_t entries) {
        const std::size_t want = tableFor(entries);
        if (want <= room) {
            return false;
        }
        table = std::make_unique<std::uint32_t[]>(want);
        room = want;
        used = want;
        filled = 0;
        return true;
    }

    /// Empties it, using a part fit for `count` entries.
    void clear(std::size_t count) noexcept {
        used = std::min(room, tableFor(count));
        std::fill(table.get(), table.get() + used, std::uint32_t{0});
        filled = 0;
        countListSteps(used / 4);
    }

    /// Records `position` for `id`. False, having recorded nothing, where that would fill more
    /// than half of the part used: the list then rebuilds the index.
    [[nodiscard]] bool add(std::uint64_t id, std::uint32_t position) noexcept {
        if (2 * (filled + 1) > used) {
            return false;
        }
        std::size_t s = first(id);
        while (table[s] != 0) {
            s = (s + 1) & (used - 1);
            countListSteps(1);
        }
        table[s] = position;
        ++filled;
        countListSteps(1);
        return true;
    }

    /// The result of `at(position)` for the first position recorded for `id` for which it is not
    /// null, or null.
    template <class At>
    auto find(std::uint64_t id, At&& at) const noexcept -> decltype(at(std::uint32_t{})) {
        for (std::size_t s = first(id); table[s] != 0; s = (s + 1) & (used - 1)) {
            countListSteps(1);
            if (auto* found = at(table[s])) {
                return found;
            }
        }
        return nullptr;
    }

private:
    /// A power of two of at least four slots per entry, and at least 64.
    static std::size_t tableFor(std::size_t entries) noexcept {
        std::size_t n = 64;
        while (n < 4 * entries) {
            n *= 2;
        }
        return n;
    }

    /// The slot where a probe for `id` starts: the high bits of a multiplicative hash.
    [[nodiscard]] std::size_t first(std::uint64_t id) const noexcept {
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15U) >> 32U) & (used - 1);
    }

    std::unique_ptr<std::uint32_t[]> table;  // (not `slots`: Qt makes that a macro)
    std::size_t room = 0;                    // slots allocated
    std::size_t used = 0;                    // slots in use: a power of two, at most `room`
    std::size_t filled = 0;                  // slots that hold a position
};

/// Values written while an announcement ran, kept until their turn.
/// The last one written of a class type is not copied at once: it is the stored value (`last`)
/// until a later write is about to overwrite it, which copies it into `waiting` first.
template <class T>
struct Backlog {
    std::optional<T> held;  // the value being announced, once it is no longer the stored one
    std::vector<std::pair<T, unsigned>> waiting;  // each value, and what it needs of an entry
    std::size_t next = 0;
    const T* last = nullptr;  // the stored value, announced after `waiting` (class types)
    unsigned lastNeed = 0;    // what it needs of an entry
    std::optional<T> before;  // for entryBefore observers: the value before the first waiting one

    /// Whether a value waits to be announced.
    [[nodiscard]] bool any() const noexcept { return next != waiting.size() || last != nullptr; }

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
        // Not std::exchange: the static analyzer follows the exchange's reference parameter
        // and builds (then discards) a report per path, which tripled its time on programs
        // that observe class-type values.
        const T* const stored = last;
        last = nullptr;
        return {stored, lastNeed};
    }
};

template <class T>
struct Frame : FrameBase {
    const T* current;     // the value being announced
    Backlog<T>* backlog;  // owned; made when an observer first writes
    const T* before;      // the value before it; set only where an entryBefore observer may run
};

/// A member a list of some kind does without.
struct Nothing {};

/// What a write that the graph need not see hands Observers::write (see there).
struct Ungraphed {};

template <class T, bool PerThread>
class Observers {
    struct List;
    // Where the list's running announcements are recorded and found (thread_policy.hpp).
    using Threads = ThreadPolicy<PerThread>;

public:
    Observers() noexcept = default;
    Observers(const Observers&) = delete;
    Observers& operator=(const Observers&) = delete;
    /// Frees the list; then the word's destructor orphans the computed properties reading it.
    ~Observers() {
        if (List* l = current()) {
            hub.uninstall();
            delete l;
        }
    }

    /// Connects `f` with `flags` (observeWrites or observeChanges), after the
    /// observers connected before it; `owner`, if not null, owns the connection from then on.
    /// On failure nothing has changed.
    template <class F>
    PROPERTY_DETAIL_ALWAYS_INLINE Connection connect(F&& f, unsigned flags,
                                                     ScopedConnection* owner = nullptr) {
        if constexpr (std::is_pointer_v<remove_cvref_t<F>> ||
                      std::is_member_pointer_v<remove_cvref_t<F>>) {
            if (f == nullptr) {
                return {};  // nothing to call
            }
        }
        List* const l = current();
        if (PROPERTY_DETAIL_LIKELY(l != nullptr && !Threads::busy(*l) &&
                                   l->entries.size() != l->entries.capacity() &&
                                   !l->index.active())) {
            // The usual connect: no announcement runs, the entries have room and are too few to
            // be indexed, so it joins them at once; only making the callable can throw, and then
            // nothing has changed.
            const std::uint64_t id = nextConnectionId();
            l->entries.emplace_back(std::forward<F>(f), EntryFields{id, flags, owner});
            return joined(*l, id, flags, owner);
        }
        return connectRarely(std::forward<F>(f), flags, owner);
    }

    /// Connects `f`, callable with (`const T&` before, `const T&` now), as `connect` does.
    template <class F>
    Connection connectWithBefore(F&& f, unsigned flags, ScopedConnection* owner = nullptr) {
        return connect(WithBefore<std::decay_t<F>>{std::forward<F>(f), this}, flags | entryBefore,
                       owner);
    }

    /// Ends connection `c`, if it is one of this list's and live.
    PROPERTY_DETAIL_ALWAYS_INLINE void disconnect(Connection c) noexcept {
        if (List* l = current()) {
            disconnectFrom(*l, ConnectionAccess::id(c));
        }
    }

    /// The word that finds the list and the computed properties reading the property.
    Dependents& dependents() noexcept { return hub; }
    [[nodiscard]] const Dependents& dependents() const noexcept { return hub; }

    [[nodiscard]] bool connected(Connection c) const noexcept {
        List* l = current();
        return l != nullptr && l->find(ConnectionAccess::id(c)) != nullptr;
    }

    /// Makes `s` the owner of connection `c`, if it is one of this list's and live.
    void adopt(Connection c, ScopedConnection& s) noexcept {
        if (List* l = current()) {
            if (Entry<T>* e = l->find(ConnectionAccess::id(c))) {
                if (e->owner != nullptr && e->owner != &s) {
                    ConnectionAccess::orphan(*e->owner);
                }
                e->owner = &s;
                ConnectionAccess::own(s, *l, c);
            }
        }
    }

    /// The write: `store()` stores the value, `read()` returns the stored value (a `const T&`
    /// to it for a class type). `incoming` is the value being stored where the getter-setter
    /// stores exactly what it is given (so that a change can be seen without a copy), else
    /// null. Stores, then announces the stored value. Where computed properties read the
    /// property, or a batch is open on this thread, calls `toGraph()` instead, which makes the
    /// write through the graph; with Ungraphed (the graph's own writes, and PerThread lists,
    /// which no computed property reads), `store()` then also recomputes what it must.
    template <class Store, class Read, class ToGraph = Ungraphed>
    PROPERTY_DETAIL_ALWAYS_INLINE void write(Store&& store, Read&& read, const T* incoming,
                                             ToGraph&& toGraph = {}) {
        constexpr bool graphed = !std::is_same_v<remove_cvref_t<ToGraph>, Ungraphed>;
        // A loop: a write that finds its list freed on the way is made as without observers.
        for (;;) {
            Link* const w = hub.load();
            if (PROPERTY_DETAIL_LIKELY(w == nullptr)) {
                store();
                return;
            }
            if constexpr (!PerThread) {
                if (PROPERTY_DETAIL_UNLIKELY(!Dependents::listed(w))) {
                    // Read by computed properties, and no observer list.
                    if constexpr (graphed) {
                        toGraph();
                    } else {
                        store();
                    }
                    return;
                }
            }
            List& l = listOf(w);
            if (PROPERTY_DETAIL_LIKELY(usual(l, graphed))) {
                storeAndAnnounce(l, store, read, incoming, onUsualPath);
                return;
            }
            if constexpr (graphed) {
                if (l.head != nullptr || graphMayBeBusy()) {
                    toGraph();  // read by computed properties, or a batch may be open
                    return;
                }
            }
            if (!writeSlow(l, store, read, incoming)) {
                continue;  // freed: stored as without observers
            }
            return;
        }
    }

    /// `write`, but for a caller that makes the rarer writes out of line: returns false, having
    /// done nothing, where computed properties read the property and it has observers, where a
    /// batch may be open, and where the list goes away on the way; then `write`
    /// makes the write. Where only computed properties read it, returns what `unheard()` does
    /// (the graph's write, or false). Is inlined where a write is made: without the loop and
    /// the graph's other cases, the compiler keeps what the write needs in registers.
    template <class Store, class Read, class Unheard>
    PROPERTY_DETAIL_ALWAYS_INLINE bool writeUsually(Store&& store, Read&& read, const T* incoming,
                                                    Unheard&& unheard) {
        Link* const w = hub.load();
        if (PROPERTY_DETAIL_LIKELY(w == nullptr)) {
            store();
            return true;
        }
        if constexpr (!PerThread) {
            if (PROPERTY_DETAIL_UNLIKELY(!Dependents::listed(w))) {
                return unheard();  // read by computed properties, and no observer list
            }
        }
        List& l = listOf(w);
        if (PROPERTY_DETAIL_LIKELY(usual(l, !PerThread))) {
            storeAndAnnounce(l, store, read, incoming, onUsualPath);
            return true;
        }
        if (!PerThread && (l.head != nullptr || graphMayBeBusy())) {
            return false;
        }
        return writeSlow(l, store, read, incoming);
    }

    /// True while no observer, mute or announcement needs the list (none was ever connected,
    /// or the memory the last one took has gone back).
    [[nodiscard]] bool empty() const noexcept { return current() == nullptr; }

    /// True while muted.
    [[nodiscard]] bool muting() const noexcept {
        const List* l = current();
        return l != nullptr && l->mutes != 0;
    }

    /// True while an observer of old and new values is connected.
    [[nodiscard]] bool keepsBefore() const noexcept {
        const List* l = current();
        return l != nullptr && l->keeping != 0;
    }

    /// Announces the value `read()` returns, stored before by other means, as a write that
    /// changed the value (`changed`) or left it equal: for a computed property's value, stored
    /// with the others computed from the same write, and for a batch's last write. Queued like
    /// a write while an announcement of this list runs.
    template <class Read>
    PROPERTY_DETAIL_ALWAYS_INLINE void announceStored(Read&& read, bool changed) {
        List* l = current();
        if (l == nullptr) {
            return;
        }
        const unsigned need = changed ? needChanged : needUnchanged;
        if (!usual(*l, false)) {
            if constexpr (std::is_class_v<T>) {
                if (Backlog<T>* into = prepareRarely(*l, std::addressof(read()))) {
                    queued(*into, need, read());
                    return;
                }
            } else {
                const T stored = read();
                if (Backlog<T>* into = prepareRarely(*l, &stored)) {
                    queued(*into, need, stored, &stored);
                    return;
                }
            }
            l = current();  // null if it was freed
            if (l == nullptr) {
                return;
            }
        }
        announce(*l, read, need);
    }

    /// Mutes the observers: until the matching unmute, writes are stored and announced to no
    /// observer. Mutes nest. May throw std::bad_alloc (nothing muted then).
    void mute() {
        List& l = ensure();
        ++l.mutes;
        l.refresh();
    }

    /// Ends one mute. Replays nothing: the writes made meanwhile stay unannounced.
    void unmute() noexcept {
        List& l = present();
        --l.mutes;
        l.refresh();
        drop();
    }

private:
    /// Calls an entryBefore observer with the value before the one announced, and that one.
    template <class F>
    struct WithBefore {
        F f;
        const Observers* owner;
        void operator()(const T& now) {
            // Called only from an announcement of this list, whose frame holds the value before.
            if (const auto* running =
                    static_cast<const Frame<T>*>(Threads::frame(owner->present()))) {
                f(*running->before, now);
            }
        }
    };

    // A class-type write's own copy of the value before it, which prepareRarely fills where
    // observers of old and new values need it (nothing for a primitive value: write() copies it).
    using CopySlot = std::conditional_t<std::is_class_v<T>, std::unique_ptr<T>*, Nothing>;
    // The value before a write that queued announces at once: that copy, or a primitive value's.
    using BeforeArg = std::conditional_t<std::is_class_v<T>, std::unique_ptr<T>*, const T*>;

    struct List : ListedDependents, ObserverListBase {
        explicit List(Observers* o) noexcept : ObserverListBase{&endThunk, &rehomeThunk}, owner(o) {
            if constexpr (ownsFrame && !std::is_class_v<T>) {
                own.current = &ownValue;  // and back there after each drain (settle)
            }
            if constexpr (!PerThread) {
                batches = &graphThreads.count;
            }
        }
        List(const List&) = delete;
        List& operator=(const List&) = delete;
        // The scoped connections are told first: the callables destroyed after them may own
        // some.
        ~List() {
            for (const std::vector<Entry<T>>* v : {&entries, &added}) {
                for (const Entry<T>& e : *v) {
                    if (e.owner != nullptr) {
                        ConnectionAccess::orphan(*e.owner);
                    }
                }
            }
            CallableBox::bury(graves);
        }

        static void endThunk(ObserverListBase& l, std::uint64_t id) noexcept {
            disconnectFrom(static_cast<List&>(l), id);
        }
        static void rehomeThunk(ObserverListBase& l, std::uint64_t id,
                                ScopedConnection* owner) noexcept {
            if (Entry<T>* e = static_cast<List&>(l).find(id)) {
                e->owner = owner;
            }
        }

        /// The live entry with this id, or null: found by the index where the list has one.
        Entry<T>* find(std::uint64_t id) noexcept {
            if (index.active()) {
                return index.find(id, [this, id](std::uint32_t p) { return at(p, id); });
            }
            for (std::vector<Entry<T>>* v : {&entries, &added}) {
                for (Entry<T>& e : *v) {
                    countListSteps(1);
                    if (e.id == id && e.flags != 0) {
                        return &e;
                    }
                }
            }
            return nullptr;
        }

        /// The position the index records for entry `i` of `entries`, or of `added` (`waiting`).
        static std::uint32_t positionOf(std::size_t i, bool waiting) noexcept {
            assert(i < (std::size_t{1} << 31U));
            return static_cast<std::uint32_t>(2 * i + (waiting ? 2 : 1));
        }

        /// The live entry with this id at position `p`, or null.
        Entry<T>* at(std::uint32_t p, std::uint64_t id) noexcept {
            std::vector<Entry<T>>& v = (p - 1) % 2 == 0 ? entries : added;
            const std::size_t i = (p - 1) / 2;
            if (i < v.size() && v[i].id == id && v[i].flags != 0) {
                return &v[i];
            }
            return nullptr;
        }

        /// Makes the index's room for every entry the list has room for, once that passes
        /// indexFrom. Returns whether the index was made anew (and so must be rebuilt). May
        /// throw std::bad_alloc, and then changes nothing.
        bool reserveIndex() {
            const std::size_t capacity = entries.capacity() + added.capacity() + spare.capacity();
            return capacity > indexFrom && index.reserve(capacity);
        }

        /// Records where the entry just appended to `entries`, or to `added` (`waiting`), is.
        void indexLast(bool waiting) noexcept {
            const std::vector<Entry<T>>& v = waiting ? added : entries;
            if (index.active() && !index.add(v.back().id, positionOf(v.size() - 1, waiting))) {
                reindex();
            }
        }

        /// Records anew where each live entry is: after entries moved, or the index filled up.
        void reindex() noexcept {
            if (!index.active()) {
                return;
            }
            index.clear(entries.size() + added.size());
            for (const bool waiting : {false, true}) {
                const std::vector<Entry<T>>& v = waiting ? added : entries;
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (v[i].flags != 0) {
                        const bool recorded = index.add(v[i].id, positionOf(i, waiting));
                        assert(recorded);  // the part used has four slots per entry
                        static_cast<void>(recorded);
                    }
                }
            }
        }

        /// Counts an observer with `flags` in (`by` 1) or out (-1).
        void count(unsigned flags, int by) noexcept {
            const auto step = static_cast<std::size_t>(by);  // wraps for -1, as intended
            live += step;
            if ((flags & (entryValues | entryEqualWrites)) == entryValues) {
                changeOnly += step;
                writeNeeds[1] = changeOnly != 0 ? needUnchanged : needChanged;
            }
            if ((flags & entryBefore) != 0) {
                keeping += step;
            }
            refresh();
        }

        /// Sets the gate from what its bits stand for.
        void refresh() noexcept {
            const bool slow = live == 0 || mutes != 0 || keeping != 0;
            gate = static_cast<std::uint8_t>((slow ? gateSlow : 0U) |
                                             (head != nullptr ? gateChain : 0U));
        }

        /// Makes sure tidy can move every waiting observer into `entries` without allocating.
        void reserveJoin() {
            const std::size_t room = entries.size() + added.size();
            if (entries.capacity() < room && spare.capacity() < room) {
                std::vector<Entry<T>> bigger;
                bigger.reserve(std::max(room, 2 * entries.capacity()));
                spare.swap(bigger);
            }
        }

        /// Removes disconnected entries and appends the waiting ones that are still connected,
        /// then destroys the callables let go of meanwhile. Only while no observer of this list
        /// runs. Allocates nothing: reserveJoin made the room. Moving entries runs no callable's
        /// code (see Callback).
        void tidy() noexcept {
            if (dead != 0 || !added.empty()) {
                compact();
                if (!added.empty()) {
                    if (entries.capacity() < entries.size() + added.size()) {
                        for (Entry<T>& e : entries) {
                            spare.push_back(std::move(e));
                        }
                        entries.swap(spare);
                        std::vector<Entry<T>>().swap(spare);
                    }
                    for (Entry<T>& e : added) {
                        if (e.flags != 0) {
                            entries.push_back(std::move(e));
                        }
                    }
                    countListSteps(added.size());
                    added.clear();
                }
                reindex();
            }
            // Tested first: a tidy with nothing to do stores nothing, as writers on other threads
            // tidy a PerThread list too.
            if (graves != nullptr) {
                CallableBox::bury(std::exchange(graves, nullptr));
            }
        }

        /// Removes the disconnected entries of `entries` (whose callables have gone already);
        /// the index is then to be rebuilt.
        void compact() noexcept {
            countListSteps(entries.size());
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [](const Entry<T>& e) { return e.flags == 0; }),
                          entries.end());
            dead = 0;
        }

        std::vector<Entry<T>> entries;
        std::vector<Entry<T>> added;  // connected during an announcement, waiting to join
        std::vector<Entry<T>> spare;  // room for them to join, when `entries` has too little
        // Disconnected entries still in `entries` or `added`: removed by tidy, or outside an
        // announcement at once from a short list and from a long one once they are more than
        // half of `entries`, so that a disconnect costs amortised O(1) and a write passes few
        // ended entries.
        std::size_t dead = 0;
        EntryIndex index;  // where each entry is, once the room passes indexFrom
        static constexpr std::size_t indexFrom = 16;
        CallableBox* graves = nullptr;  // callables let go of during an announcement (bury)
        Frame<T>* running = nullptr;    // the announcement of this list in progress (not PerThread)
        // graphThreads' count, for usual(). In position-independent code the variable's address
        // is itself a load (from the global offset table), which a compiler hoists out of the
        // loop around a write and then keeps in a register across the observers' calls; through
        // the list the write has loaded, it is one more load and no register.
        std::conditional_t<PerThread, Nothing, const std::atomic<unsigned>*> batches{};
        Observers* owner;            // owns this list
        std::size_t changeOnly = 0;  // observers connected that observe changes only
        // What a write of a primitive value needs of an entry, by whether it left the value
        // equal: for an equal one, needUnchanged while a change-only observer is connected, else
        // needChanged (every observer is called). Indexed, so that no compiler makes a branch of
        // the choice.
        unsigned writeNeeds[2] = {needChanged, needChanged};
        std::size_t keeping = 0;  // observers connected that carry entryBefore
        unsigned mutes = 0;
        // Observers connected. Not next to changeOnly: a compiler would update the two counts of
        // a change-only observer with one wide load and store, which cannot take the value of
        // the two narrow stores that disconnecting made just before.
        std::size_t live = 0;
        // A list that is not PerThread: the frame of an announcement that no other runs around
        // (announceValue), and for a primitive value, the value it announces.
        static constexpr bool ownsFrame = !PerThread;
        std::conditional_t<ownsFrame, Frame<T>, Nothing> own{};
        std::conditional_t<ownsFrame && !std::is_class_v<T>, T, Nothing> ownValue{};
    };

    /// Whether a write may take the usual path: no announcement runs, the list is not muted or
    /// keeping values and has observers, and (where `chain`) no computed property
    /// reads the property and no batch may be open. For the batch, not this thread's graph, a
    /// thread-local (a call in position-independent code), but a process-wide count that is
    /// zero unless some thread has used a batch or recomputed lately (see GraphThreads). Where
    /// the list is not PerThread, the count is read through the list (`batches`), and the gate,
    /// the running announcement and the count are or-ed into one word and tested once: one
    /// branch, where three made g++ jump over the usual path's blocks.
    static bool usual(const List& l, bool chain) noexcept {
        const unsigned blocking = chain ? ~0U : ~unsigned{gateChain};
        if constexpr (PerThread) {
            return (l.gate & blocking) == 0 && !Threads::busy(l) && !(chain && graphMayBeBusy());
        } else {
            const std::uintptr_t batches = chain ? l.batches->load(std::memory_order_relaxed) : 0U;
            return ((l.gate & blocking) | reinterpret_cast<std::uintptr_t>(l.running) | batches) ==
                   0;
        }
    }

    /// Whether no observer, mute or announcement needs `l` any more.
    static bool unused(const List& l) noexcept {
        return l.live == 0 && l.mutes == 0 && Threads::frame(l) == nullptr;
    }

    /// Frees the list if it is unused.
    void drop() noexcept {
        List& l = present();
        if (unused(l)) {
            hub.uninstall();
            delete &l;
        }
    }

    // A write while the list is muted, keeps values, has no observer left or announces.
    // Returns false, having done nothing, where the list went away meanwhile. Only what cannot
    // fail is done here between the calls, so that nothing but the list's pointer (never the
    // callables) is handed to code out of line.
    template <class Store, class Read>
    PROPERTY_DETAIL_ALWAYS_INLINE bool writeSlow(List& l, Store& store, Read& read,
                                                 const T* incoming) {
        // Observers connected before its turn may observe changes only: always compare.
        if constexpr (std::is_class_v<T>) {
            // The value before, where observers of old and new values need it: this write's own,
            // so that the writes made while it is stored and announced keep theirs.
            std::unique_ptr<T> before;
            if (Backlog<T>* into = prepareRarely(l, std::addressof(read()), &before)) {
                const unsigned need = storeNoting(l, store, read, incoming, true);
                queued(*into, need, read(), &before);
                return true;
            }
        } else {
            const T stored = read();
            if (Backlog<T>* into = prepareRarely(l, &stored)) {
                T before = read();  // read again: fewer values live across the call
                storeReplacing(store, before);
                const T now = read();
                queued(*into, before == now ? needUnchanged : needChanged, now, &before);
                return true;
            }
        }
        if (current() == nullptr) {
            return false;  // freed
        }
        storeAndAnnounce(l, store, read, incoming);
        return true;
    }

    // Stores through `store`. Where `store` returns the value it replaced (an atomic step's,
    // which retries from the value another write left, even one its own function made), that is
    // the write's value before, rather than `before` as read ahead of it.
    template <class Store>
    static void storeReplacing(Store& store, T& before) {
        if constexpr (std::is_same_v<decltype(store()), T>) {
            before = store();
        } else {
            store();
        }
    }

    // Connects where connect's usual case does not apply: no list yet, the entries full, or an
    // announcement of the list may be running (then the observer waits in `added`).
    // Makes room in the index as the entries' room grows, and records where the entry is.
    template <class F>
    PROPERTY_DETAIL_NOINLINE Connection connectRarely(F&& f, unsigned flags,
                                                      ScopedConnection* owner) {
        List& l = ensure();
        const std::uint64_t id = nextConnectionId();
        FrameBase* const running = Threads::frame(l);
        std::vector<Entry<T>>& into = running != nullptr ? l.added : l.entries;
        try {
            into.emplace_back(std::forward<F>(f), EntryFields{id, flags, owner});
        } catch (...) {
            drop();
            throw;
        }
        bool indexAnew = false;
        try {
            if (running != nullptr) {
                l.reserveJoin();
            }
            indexAnew = l.reserveIndex();
        } catch (...) {
            CallableBox* const made = into.back().call.release();
            into.pop_back();
            drop();
            CallableBox::bury(made);  // once the list is as before
            throw;
        }
        if (running != nullptr) {
            running->pending = true;
        }
        if (indexAnew) {
            l.reindex();
        } else {
            l.indexLast(running != nullptr);
        }
        return joined(l, id, flags, owner);
    }

    // After the entry of connection `id` was made: counts it, and tells `owner` that it owns it.
    PROPERTY_DETAIL_ALWAYS_INLINE static Connection joined(List& l, std::uint64_t id,
                                                           unsigned flags,
                                                           ScopedConnection* owner) noexcept {
        l.count(flags, 1);
        const Connection c = ConnectionAccess::make(id);
        if (owner != nullptr) {
            ConnectionAccess::own(*owner, l, c);
        }
        return c;
    }

    // Ends connection `id` of `l`, if it is live, and frees a PerThread list left unused (at
    // once: a write could not without racing other writers). Its callable is destroyed last,
    // once the list is in order: destroying it may end, make or move connections of this list
    // too, and so free it.
    PROPERTY_DETAIL_ALWAYS_INLINE static void disconnectFrom(List& l, std::uint64_t id) noexcept {
        CallableBox* gone = nullptr;
        if (PROPERTY_DETAIL_LIKELY(!l.entries.empty() && l.entries.back().id == id &&
                                   l.entries.back().flags != 0 && !Threads::busy(l))) {
            // The usual case: the last one connected, outside an announcement.
            ended(l, l.entries.back());
            gone = l.entries.back().call.release();
            l.entries.pop_back();  // the index keeps a stale position, which it skips
        } else {
            gone = end(l, id);
        }
        if constexpr (PerThread) {
            l.owner->drop();
        }
        CallableBox::bury(gone);
    }

    // Ends connection `id` wherever it is: disconnectFrom's usual case aside. The entry is only
    // marked; during an announcement its callable, which may be running, is destroyed once the
    // announcement is over (tidy). Else returns the callable let go of (or null), for the caller
    // to destroy once it is done with the list.
    PROPERTY_DETAIL_NOINLINE static CallableBox* end(List& l, std::uint64_t id) noexcept {
        Entry<T>* const e = l.find(id);
        if (e == nullptr) {
            return nullptr;
        }
        ended(l, *e);
        e->flags = 0;
        ++l.dead;
        CallableBox* const gone = e->call.release();
        if (FrameBase* running = Threads::frame(l)) {
            running->pending = true;
            if (gone != nullptr) {
                gone->next = l.graves;
                l.graves = gone;
            }
            return nullptr;
        }
        if (!l.index.active() || 2 * l.dead > l.entries.size()) {
            l.compact();  // a short list at once, as a write then passes no ended entry
            l.reindex();
        }
        return gone;
    }

    static void ended(List& l, Entry<T>& e) noexcept {
        if (e.owner != nullptr) {
            ConnectionAccess::orphan(*e.owner);
            e.owner = nullptr;
        }
        l.count(e.flags, -1);
    }

    // Stores through `store` and returns what the stored value needs of an entry: whether it
    // changed is worked out only while a change-only observer is connected (`always`: whatever
    // is connected).
    template <class Store, class Read>
    PROPERTY_DETAIL_ALWAYS_INLINE static unsigned storeNoting(const List& l, Store& store,
                                                              Read& read, const T* incoming,
                                                              bool always = false) {
        if constexpr (is_equality_comparable<T>::value) {
            if (always || l.changeOnly != 0) {
                if constexpr (std::is_class_v<T>) {
                    if (incoming != nullptr) {
                        const bool same = static_cast<bool>(*incoming == read());
                        store();
                        return same ? needUnchanged : needChanged;
                    }
                }
                // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): store() changes it
                const T before(read());
                store();
                return static_cast<bool>(before == read()) ? needUnchanged : needChanged;
            }
        }
        static_cast<void>(l);
        static_cast<void>(incoming);
        static_cast<void>(always);
        store();
        return needChanged;
    }

    // What a write that usual() let through tells storeAndAnnounce: no announcement runs on this
    // thread (for a PerThread list, none of any list), and the list has a live observer, which
    // outside an announcement is in `entries`, so they are not empty.
    static constexpr bool onUsualPath = true;

    // The one write block: stores, then announces the stored value. A primitive value is
    // compared at every write, cheaper than a test of whether to and without a branch
    // (`writeNeeds` says what the answer means), and read once after the store.
    template <class Store, class Read>
    PROPERTY_DETAIL_ALWAYS_INLINE static void storeAndAnnounce(List& l, Store& store, Read& read,
                                                               const T* incoming,
                                                               bool usualPath = false) {
        if constexpr (is_equality_comparable<T>::value && !std::is_class_v<T>) {
            static_cast<void>(incoming);
            const T before(read());
            store();
            const T now(read());
            announceValue(l, now, l.writeNeeds[static_cast<bool>(before == now) ? 1 : 0],
                          usualPath);
        } else {
            const unsigned need = storeNoting(l, store, read, incoming);
            announce(l, read, need, usualPath);
        }
    }

    // Starts an announcement of the stored value for the entries whose flags hold `need`.
    template <class Read>
    PROPERTY_DETAIL_ALWAYS_INLINE static void announce(List& l, Read& read, unsigned need,
                                                       bool usualPath = false) {
        if constexpr (std::is_class_v<T>) {
            announceValue(l, std::addressof(read()), need, usualPath);
        } else {
            announceValue(l, read(), need, usualPath);
        }
    }

    // The value announceValue is handed: the stored one's address for a class type, a copy of a
    // primitive one (in a register, so that the write keeps nothing in memory for it).
    using Announced = std::conditional_t<std::is_class_v<T>, const T*, T>;

    // Inlined where the write is made: out of line, the call, its saved registers and the values
    // reloaded after it cost a write with one observer about a fifth of its time. No announcement
    // of the list runs on this thread (every caller tests that first).
    PROPERTY_DETAIL_ALWAYS_INLINE static void announceValue(List& l, Announced now, unsigned need,
                                                            bool usualPath) {
        if constexpr (List::ownsFrame) {
            // The list's own frame, free since none runs: its backlog is null and nothing is
            // pending between announcements (settle), so only what changes is stored.
            Frame<T>& f = l.own;
            if constexpr (std::is_class_v<T>) {
                f.current = now;
            } else {
                l.ownValue = now;
            }
            l.running = &f;
            run(l, f, need, usualPath, true);
        } else {
            Frame<T> f;
            if constexpr (std::is_class_v<T>) {
                f.current = now;
            } else {
                f.current = &now;
            }
            f.backlog = nullptr;
            f.pending = false;
            Threads::enter(l, f, usualPath);
            run(l, f, need, usualPath);
        }
    }

    // Announces `f`'s value, then the backlog (finish), and ends the announcement. An observer's
    // exception, here or in finish, ends it through abandon, the one handler. `own`: `f` is the
    // list's own frame, which finish and abandon are then told by a null pointer, so that the
    // write keeps nothing for those calls, and for a primitive value the first observer is handed
    // the address `f.current` holds without reading it.
    PROPERTY_DETAIL_ALWAYS_INLINE static void run(List& l, Frame<T>& f, unsigned need,
                                                  bool usualPath = false, bool own = false) {
        const T* first = nullptr;
        if constexpr (List::ownsFrame && !std::is_class_v<T>) {
            first = own ? &l.ownValue : nullptr;
        }
        try {
            callAll(l, need, f.current, usualPath, first);
        } catch (...) {
            abandon(l, own ? nullptr : &f);
            throw;
        }
        if (PROPERTY_DETAIL_UNLIKELY(f.pending)) {
            finish(l, own ? nullptr : &f);
        } else {
            Threads::leave(l, f, usualPath);
        }
    }

    // The frame finish or abandon is told of: `given`, or the list's own one where it is null.
    // cppcheck-suppress constParameter ; the frame it returns is changed through it
    static Frame<T>& frameOf(List& l, Frame<T>* given) noexcept {
        if constexpr (List::ownsFrame) {
            return given != nullptr ? *given : l.own;
        } else {
            return *given;
        }
    }

    // Ends an announcement during which the list changed or writes were queued: announces
    // those, then tidies.
    PROPERTY_DETAIL_NOINLINE static void finish(List& l, Frame<T>* given) {
        Frame<T>& f = frameOf(l, given);
        try {
            drain(l, f);
        } catch (...) {
            abandon(l, &f);
            throw;
        }
        Threads::leave(l, f);
        settle(l, f);
    }

    // Ends an announcement whose observer threw: what was queued is dropped, the list tidied.
    PROPERTY_DETAIL_NOINLINE static void abandon(List& l, Frame<T>* given) noexcept {
        Frame<T>& f = frameOf(l, given);
        Threads::leave(l, f);
        settle(l, f);
    }

    // Calls each entry whose flags hold `need` with `*current`, in order. For a class type
    // `current` may move to a copy while observers run (prepareRarely), so it is read for each.
    // The entries' end is read again after each call too: keeping fewer values in registers
    // across the calls makes the loop's entry and exit cheaper than that load. `need` is a value
    // (no observer changes it), so that a write stores nothing for it. `nonEmpty`: the entries
    // are known not to be empty, so the first test is left out. `first`, if not null, is
    // `current` as the first entry is called: where the write is made, the address is known
    // without reading it. The first two entries are called before the loop over the rest, the
    // second and the loop behind one test marked unlikely: a property usually has one observer,
    // and a compiler then neither pads the write's code to align the loop nor makes a write with
    // one observer jump (with the loop right after the first call, clang++ merged the loop's
    // first test with its latch, and that write jumped out of the loop).
    PROPERTY_DETAIL_ALWAYS_INLINE static void callAll(List& l, unsigned need,
                                                      const T* const& current,
                                                      bool nonEmpty = false,
                                                      const T* first = nullptr) {
        auto e = l.entries.begin();
        assert(!nonEmpty || e != l.entries.end());
        if (!nonEmpty && e == l.entries.end()) {
            return;
        }
        if ((e->flags & need) != 0) {
            e->call(first != nullptr ? *first : *current);
        }
        ++e;
        if (PROPERTY_DETAIL_UNLIKELY(e != l.entries.end())) {
            callIfNeeded(*e, need, current);
            for (++e; PROPERTY_DETAIL_UNLIKELY(e != l.entries.end()); ++e) {
                callIfNeeded(*e, need, current);
            }
        }
    }

    // Calls `e` with `*current` if its flags hold `need` (`current` is read only then).
    PROPERTY_DETAIL_ALWAYS_INLINE static void callIfNeeded(Entry<T>& e, unsigned need,
                                                           const T* const& current) {
        if ((e.flags & need) != 0) {
            e.call(*current);
        }
    }

    // Announces the values written while `f`'s ran, in order, letting waiting observers join
    // before each.
    PROPERTY_DETAIL_NOINLINE static void drain(List& l, Frame<T>& f) {
        if (f.backlog == nullptr) {
            return;
        }
        Backlog<T>& b = *f.backlog;
        while (b.any()) {
            l.tidy();
            if (l.keeping != 0) {
                // The value announced last is the next one's value before.
                f.before = b.held && f.current == std::addressof(*b.held)
                               ? std::addressof(b.before.emplace(std::move(*b.held)))
                               : f.current;
            }
            unsigned need = 0;
            std::tie(f.current, need) = b.take();
            callAll(l, need, f.current);
        }
    }

    // After an announcement that left something to do: drops its backlog, tidies the list.
    PROPERTY_DETAIL_NOINLINE static void settle(List& l, Frame<T>& f) noexcept {
        delete std::exchange(f.backlog, nullptr);
        f.pending = false;
        if constexpr (List::ownsFrame && !std::is_class_v<T>) {
            if (&f == &l.own) {
                f.current = &l.ownValue;  // where drain may have moved it from
            }
        }
        l.tidy();
    }

    static Backlog<T>& backlogOf(Frame<T>& f) {
        if (f.backlog == nullptr) {
            f.backlog = new Backlog<T>();
            f.pending = true;
        }
        return *f.backlog;
    }

    // Before a write while an announcement of the list runs on this thread, to a list without
    // observers, or to one that the quick test of write() could not tell from those. Returns the
    // backlog in which to queue the write, with room made for it and with the value being
    // announced copied where the write would overwrite it; or null when the write is to be
    // stored and announced as usual (or, if the list was freed, just stored). Every allocation
    // and copy a queued write needs is made here, before the store, so that a write whose
    // allocation failed has not started. `stored` is the stored value (for a primitive one, a
    // copy of it). A write to a muted list, or to one with entryBefore observers, that is not
    // queued gets `&atOnce`, which queued announces at once; a class-type value before it is
    // copied into `before`, the write's own, where those observers need it (a primitive one, by
    // write()).
    PROPERTY_DETAIL_NOINLINE Backlog<T>* prepareRarely(List& l, const T* stored,
                                                       CopySlot before = {}) {
        Backlog<T>* into = nullptr;
        auto* running = static_cast<Frame<T>*>(Threads::frame(l));
        if (running != nullptr) {
            into = &backlogOf(*running);
        } else if (l.mutes != 0 || l.keeping != 0) {
            if constexpr (std::is_class_v<T>) {
                if (l.keeping != 0 && before != nullptr) {
                    copyBefore(*before, *stored);
                }
            }
            static_cast<void>(before);
            return &atOnce;
        } else {
            // A PerThread list comes here for a write made while another list announces on
            // this thread, and changes nothing: its gate is never stale (no computed property
            // reads its property), and other threads read it while this one writes.
            if constexpr (!PerThread) {
                if (l.live != 0) {
                    l.refresh();  // the gate was only stale: the chain it names has emptied
                } else {
                    drop();  // no observer left: the memory goes back, later writes skip this
                }
            }
            return nullptr;
        }
        Backlog<T>& b = *into;
        makeRoom(b);
        if constexpr (std::is_class_v<T>) {
            // Every value still to be announced from the stored one is copied before the store.
            if (running->current == stored) {
                running->current = std::addressof(b.held.emplace(*stored));
            }
            b.keepLast();
        }
        return into;
    }

    // Room in `b` for one more waiting value.
    static void makeRoom(Backlog<T>& b) {
        if (b.waiting.capacity() == b.waiting.size()) {
            b.waiting.reserve(std::max<std::size_t>(4, 2 * b.waiting.capacity()));
        }
    }

    // What a write made now needs of an entry: `need`, or needMuted while muted.
    static unsigned unlessMuted(const List& l, unsigned need) noexcept {
        return l.mutes != 0 ? needMuted : need;
    }

    // After the store of a write that prepareRarely queued: records what it needs of an entry.
    // A write announced at once but not as usual (`atOnce`): muted, or with the value before kept
    // in `before` (for a class type, the write's own copy, which then becomes the thread's spare
    // one), is announced here.
    PROPERTY_DETAIL_NOINLINE void queued(Backlog<T>& b, unsigned need, const T& stored,
                                         BeforeArg before = nullptr) {
        List& l = present();
        need = unlessMuted(l, need);
        if (&b == &atOnce) {
            const T* was = nullptr;
            if constexpr (std::is_class_v<T>) {
                was = before != nullptr ? before->get() : nullptr;
            } else {
                was = before;
            }
            if ((need & needMuted) == 0) {  // else muted: announced to no observer
                Frame<T> f;
                f.current = std::addressof(stored);
                f.backlog = nullptr;
                f.pending = false;
                f.before = was != nullptr ? was : f.current;
                Threads::enter(l, f);
                run(l, f, need);
            }
            if constexpr (std::is_class_v<T>) {
                if (was != nullptr && spareBefore() == nullptr) {
                    spareBefore() = std::move(*before);  // the next write's copy reuses its room
                }
            }
            return;
        }
        if constexpr (std::is_class_v<T>) {
            // Not copied: until a later write comes before its turn, it is the stored value.
            b.last = std::addressof(stored);
            b.lastNeed = need;
        } else {
            b.waiting.emplace_back(stored, need);  // room was made, and the copy cannot throw
        }
    }

    /// What prepareRarely returns for a write that queued announces at once. Never changed.
    static inline Backlog<T> atOnce{};

    /// This thread's spare copy of a class-type value, whose room the next copy of a value before
    /// a write reuses (copyBefore), so that a string of the same size is copied without
    /// allocating.
    static std::unique_ptr<T>& spareBefore() noexcept {
        thread_local std::unique_ptr<T> spare;
        return spare;
    }

    /// Copies `v` into `copy`, a write's own copy of the value before it: into the spare copy
    /// where there is one. May throw what copying `T` throws, or std::bad_alloc.
    static void copyBefore(std::unique_ptr<T>& copy, const T& v) {
        copy = std::move(spareBefore());
        if (copy != nullptr) {
            *copy = v;
        } else {
            copy = std::make_unique<T>(v);
        }
    }

    static List& listOf(Link* w) noexcept { return static_cast<List&>(Dependents::listOf(w)); }

    /// The list, or null.
    List* current() const noexcept {
        ListedDependents* l = hub.list();
        return l != nullptr ? &static_cast<List&>(*l) : nullptr;
    }

    /// The list, where there is one.
    List& present() const noexcept { return listOf(hub.load()); }

    /// The list, made if there is none. May throw std::bad_alloc (nothing made then).
    List& ensure() {
        List* l = current();
        if (l == nullptr) {
            l = new List(this);
            hub.install(*l);
        }
        return *l;
    }

    // The observer list (tagged) or, while there is none, the chain of computed properties that
    // read the property: see Dependents.
    Dependents hub;
};

}  // namespace property::detail
