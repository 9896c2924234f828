#pragma once

// The observer list of one notifying property (ObserverList<T, PerThread>): its entries in the
// order connected, its counts and gate, and what keeps the cost of a connection constant. It
// calls no observer (announcement.hpp does) and decides no route of a write (write_routes.hpp).
//
// Invariants (the reasons are in docs/internals.md, "observer_list.hpp"):
// - Stability: while an announcement of the list runs, `entries` neither moves nor shrinks. An
//   observer ended meanwhile is only marked (flags 0) and its callable goes to the
//   announcement's graves; one connected meanwhile waits in `added`. tidy settles both once no
//   observer of the list runs, and allocates nothing: connecting made the room (reserveJoin).
// - Callables: the list destroys a callable only once its own bookkeeping is done, as the last
//   thing an operation does (CallableBox::bury), because a callable's destruction may end, make
//   or move connections of this list, or free it.
// - Counts: `live` observers, of which `changeOnly` observe changes only and `keeping` take the
//   value before too; `mutes` open. The gate is zero exactly when the list lets a write take the
//   usual path (refreshGate): it has an observer, no mute, no observer of old and new values, and
//   no computed property reads the property.
// - Cost per connection: amortised O(1). A list with room for more than indexFrom entries finds a
//   connection through its index; ended entries are removed at once from a short list, from a
//   long one once they are half of it, and by tidy.
// - Memory: what only some lists need (Rare) is made by the first operation needing it, which
//   may throw and then changes nothing; the list with its first entry is one allocation.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "property/connection.hpp"
#include "property/detail/callback.hpp"
#include "property/detail/config.hpp"
#include "property/detail/dependents.hpp"
#include "property/detail/entries.hpp"
#include "property/detail/entry_index.hpp"
#include "property/detail/thread_policy.hpp"

namespace property::detail {

template <class T, bool PerThread>
struct ObserverList : ListedDependents, ObserverListBase, ThreadPolicy<PerThread>::InList {
    using Threads = ThreadPolicy<PerThread>;
    using Entries = EntryArray<Entry<T>>;

    /// What only some lists need.
    struct Rare {
        std::vector<Entry<T>> added;   // connected during an announcement, waiting to join
        typename Entries::Room spare;  // room for them to join, where `entries` has too little
        EntryIndex index;              // where each entry is, once the room passes indexFrom
        std::size_t dead = 0;          // ended entries still in `entries` or `added`
        std::size_t keeping = 0;       // observers connected with entryBefore
        unsigned mutes = 0;
    };

    static constexpr std::size_t indexFrom = 16;

    explicit ObserverList([[maybe_unused]] Dependents& d) noexcept : ObserverListBase(&listOps) {
        if constexpr (PerThread) {
            this->word = &d;
        }
    }
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;
    /// The scoped connections are told first: the callables destroyed after them may own some.
    ~ObserverList() {
        std::for_each(entries.begin(), entries.end(), &orphanOwner);
        if (rare != nullptr) {
            std::for_each(rare->added.begin(), rare->added.end(), &orphanOwner);
        }
    }

    /// The list the word `d` holds, or null.
    static ObserverList* in(const Dependents& d) noexcept {
        ListedDependents* l = d.list();
        return l != nullptr ? static_cast<ObserverList*>(l) : nullptr;
    }

    /// The list `d` holds, where it holds one.
    static ObserverList& of(const Dependents& d) noexcept {
        return static_cast<ObserverList&>(Dependents::listOf(d.load()));
    }

    /// Frees the list `d` holds if no observer, mute or announcement needs it any more.
    static void freeIfUnused(Dependents& d) noexcept {
        ObserverList* l = in(d);
        if (l != nullptr && l->live() == 0 && l->mutes() == 0 && Threads::frame(*l) == nullptr) {
            d.uninstall();
            delete l;
        }
    }

    [[nodiscard]] unsigned mutes() const noexcept { return rare != nullptr ? rare->mutes : 0U; }
    [[nodiscard]] std::size_t keeping() const noexcept {
        return rare != nullptr ? rare->keeping : 0U;
    }

    /// The rare parts, made if there are none. May throw std::bad_alloc (nothing made then).
    Rare& ensureRare() {
        if (rare == nullptr) {
            rare = std::make_unique<Rare>();
            // Ended entries a short list has not removed yet (during an announcement), which
            // tidy is then to remove.
            for (const Entry<T>& e : entries) {
                rare->dead += e.flags == 0 ? 1U : 0U;
            }
        }
        return *rare;
    }

    /// Sets the gate from what its bits stand for.
    void refreshGate() noexcept {
        const bool slow = live() == 0 || mutes() != 0 || keeping() != 0;
        gate =
            static_cast<std::uint8_t>((slow ? gateSlow : 0U) | (head != nullptr ? gateChain : 0U));
    }

    /// Counts an observer with `flags` in (`by` 1) or out (-1).
    void count(unsigned flags, int by) noexcept {
        std::uint64_t step = 1;
        if ((flags & (entryValues | entryEqualWrites)) == entryValues) {
            step |= std::uint64_t{1} << 32U;  // a change-only observer
        }
        counts = by > 0 ? counts + step : counts - step;
        if ((flags & entryBefore) != 0) {
            rare->keeping += static_cast<std::size_t>(by);  // connecting made `rare`
        }
        refreshGate();
    }

    /// Observers connected.
    [[nodiscard]] std::uint32_t live() const noexcept {
        return static_cast<std::uint32_t>(counts & 0xFFFFFFFFU);
    }

    /// Observers connected that observe changes only.
    [[nodiscard]] std::uint32_t changeOnly() const noexcept {
        return static_cast<std::uint32_t>(counts >> 32U);
    }

    /// The live entry with this id, or null: found by the index where the list has one.
    Entry<T>* find(std::uint64_t id) noexcept {
        if (indexed()) {
            return rare->index.find(id, [this, id](std::uint32_t p) { return at(p, id); });
        }
        auto search = [id](auto& v) -> Entry<T>* {
            for (Entry<T>& e : v) {
                countListSteps(1);
                if (e.id == id && e.flags != 0) {
                    return &e;
                }
            }
            return nullptr;
        };
        Entry<T>* found = search(entries);
        return found == nullptr && rare != nullptr ? search(rare->added) : found;
    }

    /// Ends connection `id`, if it is live. Returns the callable let go of, for the caller to
    /// destroy once it is done with the list; during an announcement, the announcement destroys
    /// it at its end.
    CallableBox* endConnection(std::uint64_t id) noexcept {
        if (!entries.empty() && entries.back().id == id && entries.back().flags != 0 &&
            !Threads::busy(*this)) {
            // The one connected last, outside an announcement: the index keeps a stale
            // position, which it skips.
            Entry<T>& e = entries.back();
            ended(e);
            CallableBox* const gone = e.call.release();
            entries.popBack();
            return gone;
        }
        return endElsewhere(id);
    }

    /// endConnection's other cases: an entry before the last, or an announcement running.
    // Out of line: the slow path of a disconnect (connect_disconnect/property keeps the usual
    // one inline).
    PROPERTY_DETAIL_NOINLINE CallableBox* endElsewhere(std::uint64_t id) noexcept {
        Entry<T>* const e = find(id);
        if (e == nullptr) {
            return nullptr;
        }
        ended(*e);
        e->flags = 0;
        CallableBox* const gone = e->call.release();
        if (rare != nullptr) {
            ++rare->dead;
        }
        if (FrameBase* announcing = Threads::frame(*this)) {
            announcing->open();
            if (gone != nullptr) {
                gone->next = announcing->graves;
                announcing->graves = gone;
            }
            return nullptr;
        }
        if (!indexed() || 2 * rare->dead > entries.size()) {
            compact();
        }
        return gone;
    }

    /// Makes sure tidy can move every waiting observer into `entries` without allocating.
    void reserveJoin() {
        const std::size_t room = entries.size() + rare->added.size();
        if (entries.capacity() < room && rare->spare.capacity() < room) {
            rare->spare = typename Entries::Room(std::max(room, 2 * entries.capacity()));
        }
    }

    /// Makes the index's room for every entry the list has room for, once that passes
    /// indexFrom. Returns whether the index was made anew (and so must be rebuilt). May throw
    /// std::bad_alloc, and then changes nothing.
    bool reserveIndex() {
        const std::size_t capacity = entries.capacity() +
                                     (rare != nullptr ? rare->added.capacity() : 0U) +
                                     (rare != nullptr ? rare->spare.capacity() : 0U);
        return capacity > indexFrom && ensureRare().index.reserve(capacity);
    }

    /// Records where the entry just appended to `entries`, or to `added` (`waiting`), is.
    void indexLast(bool waiting) noexcept {
        if (!indexed()) {
            return;
        }
        const std::size_t i = (waiting ? rare->added.size() : entries.size()) - 1;
        const std::uint64_t id = waiting ? rare->added[i].id : entries[i].id;
        if (!rare->index.add(id, positionOf(i, waiting))) {
            reindex();
        }
    }

    /// Removes ended entries and lets the waiting ones that are still live join, in order. Only
    /// while no observer of this list runs. Allocates nothing: reserveJoin made the room.
    void tidy() noexcept {
        const bool joining = rare != nullptr && !rare->added.empty();
        if (rare != nullptr && rare->dead == 0 && !joining) {
            return;  // stores nothing: writers on other threads tidy a PerThread list too
        }
        compact();
        if (joining) {
            std::vector<Entry<T>>& added = rare->added;
            if (entries.capacity() < entries.size() + added.size()) {
                entries.moveInto(rare->spare);
                rare->spare = typename Entries::Room();  // frees the room given up
            }
            for (Entry<T>& e : added) {
                if (e.flags != 0) {
                    entries.emplaceBack(std::move(e));
                }
            }
            countListSteps(added.size());
            added.clear();
            reindex();
        }
    }

    /// Records anew where each live entry is: after entries moved, or the index filled up.
    void reindex() noexcept {
        if (!indexed()) {
            return;
        }
        rare->index.clear(entries.size() + rare->added.size());
        auto record = [this](const Entry<T>& e, std::size_t i, bool waiting) {
            if (e.flags != 0) {
                const bool recorded = rare->index.add(e.id, positionOf(i, waiting));
                assert(recorded);  // the part used has four slots per entry
                static_cast<void>(recorded);
            }
        };
        for (std::size_t i = 0; i < entries.size(); ++i) {
            record(entries[i], i, false);
        }
        for (std::size_t i = 0; i < rare->added.size(); ++i) {
            record(rare->added[i], i, true);
        }
    }

    Entries entries;
    // Observers connected (low half) and, of those, change-only ones (high half): one word,
    // loaded and stored whole, so that a load always takes the value of the store before it
    // (connect_disconnect/property: two halves stored apart and loaded together stall it).
    std::uint64_t counts = 0;
    std::unique_ptr<Rare> rare;

private:
    static void orphanOwner(Entry<T>& e) noexcept {
        if (e.owner != nullptr) {
            ConnectionAccess::orphan(*e.owner);
            e.owner = nullptr;
        }
    }

    void ended(Entry<T>& e) noexcept {
        orphanOwner(e);
        count(e.flags, -1);
    }

    [[nodiscard]] bool indexed() const noexcept { return rare != nullptr && rare->index.active(); }

    /// Removes the ended entries of `entries` (whose callables have gone already).
    void compact() noexcept {
        countListSteps(entries.size());
        entries.eraseIf([](const Entry<T>& e) { return e.flags == 0; });
        if (rare != nullptr) {
            rare->dead = 0;
        }
        reindex();
    }

    /// The position the index records for entry `i` of `entries`, or of `added` (`waiting`).
    static std::uint32_t positionOf(std::size_t i, bool waiting) noexcept {
        assert(i < (std::size_t{1} << 31U));
        return static_cast<std::uint32_t>(2 * i + (waiting ? 2 : 1));
    }

    /// The live entry with this id at position `p`, or null.
    Entry<T>* at(std::uint32_t p, std::uint64_t id) noexcept {
        const std::size_t i = (p - 1) / 2;
        Entry<T>* e = nullptr;
        if ((p - 1) % 2 == 0) {
            e = i < entries.size() ? &entries[i] : nullptr;
        } else {
            e = i < rare->added.size() ? &rare->added[i] : nullptr;
        }
        return e != nullptr && e->id == id && e->flags != 0 ? e : nullptr;
    }

    static void endThunk(ObserverListBase& b, std::uint64_t id) noexcept {
        disconnect(static_cast<ObserverList&>(b), id);
    }

    static void rehomeThunk(ObserverListBase& b, std::uint64_t id,
                            ScopedConnection* owner) noexcept {
        if (Entry<T>* e = static_cast<ObserverList&>(b).find(id)) {
            e->owner = owner;
        }
    }

public:
    /// Ends connection `id` of `l`, frees a PerThread list left unused, then destroys the
    /// callable let go of: the last thing done, as its destruction may free the list.
    static void disconnect(ObserverList& l, std::uint64_t id) noexcept {
        CallableBox* const gone = l.endConnection(id);
        if constexpr (PerThread) {
            freeIfUnused(*l.word);
        }
        CallableBox::bury(gone);
    }

    static constexpr ObserverListOps listOps{&endThunk, &rehomeThunk};
};

}  // namespace property::detail
