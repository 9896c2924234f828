#pragma once

// The observers of one notifying property: detail::Observers<T, PerThread>, the one member
// NotifyingGS adds, a word (Dependents) that is null until something observes the property or
// is computed from it. It connects, ends, adopts and mutes observers, and hands each write to
// its routes. It knows nothing of getter-setters: a write reaches it as "store the value" and
// "read the stored value".
//
// The core's parts, one concept a header (docs/internals.md says why each is as it is):
// - callback.hpp: the callable an entry holds; entries.hpp: entries, their flags, what a value
//   needs of them, and storeNoting, the store that tells whether the value changed;
// - entry_index.hpp: the index of a long list; observer_list.hpp: the list, its counts, gate
//   and tidying;
// - announcement.hpp: a running announcement, with the order observers are called in
//   (callInOrder), what a nested write does (writeNested) and what an observer's exception does
//   (abandon);
// - thread_policy.hpp: lists written by one thread or by several; dependents.hpp: the word and
//   the chain of computed properties; write_routes.hpp: the routes of a write; old_and_new.hpp:
//   the write while an observer of old and new values is connected;
// - graph_node.hpp, graph.hpp, batch_state.hpp: computed properties as the graph sees them, the
//   propagation of writes through them, and what a thread keeps of its batches.
//
// Rules kept here:
// - A new observer is called after those connected before it. One connected while an
//   announcement of the list runs waits until tidy lets it join, and is first called for the
//   next value.
// - Allocation first: a connect or mute that throws std::bad_alloc has changed nothing. A
//   connect during an announcement also reserves the room the join will need.
// - Memory: the list is made by the first connect or mute and freed once nothing needs it: a
//   PerThread list by the disconnect of its last observer, any other at the next write (so that
//   connecting again first reuses it).

#include <cstdint>
#include <type_traits>
#include <utility>

#include "property/connection.hpp"
#include "property/detail/announcement.hpp"
#include "property/detail/callback.hpp"
#include "property/detail/dependents.hpp"
#include "property/detail/entries.hpp"
#include "property/detail/observer_list.hpp"
#include "property/detail/thread_policy.hpp"
#include "property/detail/traits.hpp"
#include "property/detail/write_routes.hpp"

namespace property::detail {

template <class T, bool PerThread>
class Observers {
    using List = ObserverList<T, PerThread>;
    using Routes = WriteRoutes<T, PerThread>;
    using Threads = ThreadPolicy<PerThread>;

public:
    Observers() noexcept = default;
    Observers(const Observers&) = delete;
    Observers& operator=(const Observers&) = delete;
    /// Frees the list; then the word's destructor orphans the computed properties reading it.
    ~Observers() {
        if (List* l = List::in(word)) {
            word.uninstall();
            delete l;
        }
    }

    /// Connects `f` with `flags` (observeWrites or observeChanges, with entryBefore for an
    /// observer of old and new values), after the observers connected before it; `owner`, if
    /// not null, owns the connection from then on. On failure nothing has changed.
    template <class F>
    Connection connect(F&& f, unsigned flags, ScopedConnection* owner = nullptr) {
        if constexpr (std::is_pointer_v<remove_cvref_t<F>> ||
                      std::is_member_pointer_v<remove_cvref_t<F>>) {
            if (f == nullptr) {
                return {};  // nothing to call
            }
        }
        List* const l = List::in(word);
        if (l != nullptr && l->rare == nullptr && (flags & entryBefore) == 0 &&
            l->entries.size() != l->entries.capacity() && !Threads::busy(*l)) {
            // The usual connect: room in a short list, no announcement running; only making the
            // callable can throw, and then nothing has changed.
            const std::uint64_t id = nextConnectionId();
            l->entries.emplaceBack(std::forward<F>(f), id, flags, owner);
            return joined(*l, id, flags, owner);
        }
        return connectRarely(std::forward<F>(f), flags, owner);
    }

    /// Connects `f`, callable with (`const T&` before, `const T&` now), as `connect` does.
    template <class F>
    Connection connectWithBefore(F&& f, unsigned flags, ScopedConnection* owner = nullptr) {
        return connect(WithBefore<std::decay_t<F>>{std::forward<F>(f), &word}, flags | entryBefore,
                       owner);
    }

    /// Ends connection `c`, if it is one of this list's and live.
    void disconnect(Connection c) noexcept {
        if (List* l = List::in(word)) {
            List::disconnect(*l, ConnectionAccess::id(c));
        }
    }

    [[nodiscard]] bool connected(Connection c) const noexcept {
        List* l = List::in(word);
        return l != nullptr && l->find(ConnectionAccess::id(c)) != nullptr;
    }

    /// Makes `s` the owner of connection `c`, if it is one of this list's and live.
    void adopt(Connection c, ScopedConnection& s) noexcept {
        if (List* l = List::in(word)) {
            if (Entry<T>* e = l->find(ConnectionAccess::id(c))) {
                if (e->owner != nullptr && e->owner != &s) {
                    ConnectionAccess::orphan(*e->owner);
                }
                e->owner = &s;
                ConnectionAccess::own(s, *l, c);
            }
        }
    }

    /// The word that finds the list and the computed properties reading the property.
    Dependents& dependents() noexcept { return word; }
    [[nodiscard]] const Dependents& dependents() const noexcept { return word; }

    /// A write that the graph need not see (WriteRoutes::write).
    template <class Store, class Read>
    void write(Store&& store, Read&& read, const T* incoming) {
        Routes::template write<false>(word, store, read, incoming);
    }

    /// Announces the value `read()` returns, stored before by other means
    /// (WriteRoutes::announceStored).
    template <class Read>
    void announceStored(Read&& read, bool changed) {
        Routes::announceStored(word, read, changed);
    }

    /// Before a value is stored by other means and announced with announceStored
    /// (WriteRoutes::storingElsewhere).
    template <class Read>
    void storingElsewhere(Read&& read) {
        Routes::storingElsewhere(word, read);
    }

    /// True while no observer, mute or announcement needs the list (none was ever connected,
    /// or the memory the last one took has gone back).
    [[nodiscard]] bool empty() const noexcept { return List::in(word) == nullptr; }

    /// True while muted.
    [[nodiscard]] bool muting() const noexcept {
        const List* l = List::in(word);
        return l != nullptr && l->mutes() != 0;
    }

    /// True while an observer of old and new values is connected.
    [[nodiscard]] bool keepsBefore() const noexcept {
        const List* l = List::in(word);
        return l != nullptr && l->keeping() != 0;
    }

    /// Mutes the observers: until the matching unmute, writes are stored and announced to no
    /// observer. Mutes nest. May throw std::bad_alloc (nothing muted then).
    void mute() {
        List& l = ensure();
        try {
            ++l.ensureRare().mutes;
        } catch (...) {
            List::freeIfUnused(word);
            throw;
        }
        l.refreshGate();
    }

    /// Ends one mute. Replays nothing: the writes made meanwhile stay unannounced.
    void unmute() noexcept {
        List& l = List::of(word);
        --l.rare->mutes;
        l.refreshGate();
        List::freeIfUnused(word);
    }

private:
    /// Calls an observer of old and new values with the value before the one announced, and
    /// that one.
    template <class F>
    struct WithBefore {
        F f;
        const Dependents* word;
        void operator()(const T& now) {
            // Called only from an announcement of this list, whose frame holds the value before.
            if (const auto* running =
                    static_cast<const Frame<T, PerThread>*>(Threads::frame(List::of(*word)))) {
                f(*running->before, now);
            }
        }
    };

    // Connects where connect's usual case does not apply: no list yet, no room, a long list,
    // an observer of old and new values, or an announcement of the list may be running (then
    // the observer waits in `added`). Makes room in the index as the entries' room grows, and
    // records where the entry is.
    // Out of line: the slow path of connect (connect_disconnect/property keeps the usual one
    // small).
    template <class F>
    PROPERTY_DETAIL_NOINLINE Connection connectRarely(F&& f, unsigned flags,
                                                      ScopedConnection* owner) {
        List& l = ensure();
        const std::uint64_t id = nextConnectionId();
        FrameBase* const running = Threads::frame(l);
        try {
            if (running != nullptr || (flags & entryBefore) != 0) {
                l.ensureRare();
            }
            if (running != nullptr) {
                l.rare->added.emplace_back(std::forward<F>(f), id, flags, owner);
            } else {
                l.entries.reserve(l.entries.size() + 1);
                l.entries.emplaceBack(std::forward<F>(f), id, flags, owner);
            }
        } catch (...) {
            List::freeIfUnused(word);
            throw;
        }
        bool indexAnew = false;
        try {
            if (running != nullptr) {
                l.reserveJoin();
            }
            indexAnew = l.reserveIndex();
        } catch (...) {
            CallableBox* made = nullptr;
            if (running != nullptr) {
                made = l.rare->added.back().call.release();
                l.rare->added.pop_back();
            } else {
                made = l.entries.back().call.release();
                l.entries.popBack();
            }
            List::freeIfUnused(word);
            CallableBox::bury(made);  // once the list is as before
            throw;
        }
        if (running != nullptr) {
            running->open();
        }
        if (indexAnew) {
            l.reindex();
        } else {
            l.indexLast(running != nullptr);
        }
        return joined(l, id, flags, owner);
    }

    // After the entry of connection `id` was made: counts it, and tells `owner` that it owns it.
    static Connection joined(List& l, std::uint64_t id, unsigned flags,
                             ScopedConnection* owner) noexcept {
        l.count(flags, 1);
        const Connection c = ConnectionAccess::make(id);
        if (owner != nullptr) {
            ConnectionAccess::own(*owner, l, c);
        }
        return c;
    }

    /// The list, made if there is none. May throw std::bad_alloc (nothing made then).
    List& ensure() {
        List* l = List::in(word);
        if (l == nullptr) {
            l = new List(word);
            word.install(*l);
        }
        return *l;
    }

    // The observer list (tagged) or, while there is none, the chain of computed properties that
    // read the property: see Dependents.
    Dependents word;
};

}  // namespace property::detail
