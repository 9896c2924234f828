#pragma once

/// \file
/// `NotifyingGS<T, Base>`: a getter-setter that calls observers after writes made through it,
/// with the new value: those connected with `onWrite` after every write, those connected with
/// `onChange` only after a write that left the value unequal to what it was.
///
///     property::Property<int, property::NotifyingGS<int>> volume;
///     property::Connection c = volume.onChange([](const int& v) { std::cout << v << "\n"; });
///     volume = 7;           // prints 7
///     volume = 7;           // prints nothing: the value did not change
///     volume.disconnect(c);
///
/// Writes that are announced: `set`, a property's value assignment, and copy or move assignment
/// from another property. Writes that are not: anything done through a class value's own
/// operations (`p.append(...)`) or through a `T&` bound to a class-type property, since those
/// never reach the getter-setter. A primitive property has no such way in, so every change to it
/// is announced.
///
/// Order and reentrancy, for one property on one thread:
/// - Observers are called in the order they were connected, each once per announced write
///   (a change-only observer skips the writes that left the value equal to what it was).
/// - An observer may disconnect itself or any other observer: one that is disconnected before
///   its turn is not called, and every other one is called exactly once.
/// - An observer connected during a notification is not called for the write being announced;
///   it is called for every later one.
/// - An observer may write to the property. The value is stored at once (so `get()` sees it),
///   but its announcement waits until the one in progress has reached every observer with the
///   earlier value; the waiting writes are then announced in the order they were made. So every
///   observer sees every write, in order, and the last value it is told is the current one.
///   An observer that writes on every call never lets the writer return.
/// - An exception thrown by an observer propagates to the writer after the value is stored. The
///   observers after it are not called for that write, and writes still waiting to be announced
///   (made by observers during this notification) are stored but not announced.
/// - Destroying the property while it is notifying (from inside an observer) is not supported.
///
/// Threads: a notifying property may be written from several threads at once only when `Base` is
/// a `ThreadSafeGS` (for example `AtomicGS`, or `TransformGS` over it). Each writer then calls
/// the observers on its own thread, with the value it read back right after its write (which
/// may already be another writer's), and the rules above hold per thread. Connecting and
/// disconnecting are never synchronised: do them while no other thread uses the property, for
/// example before the threads start. Over any other `Base`, a notifying property is like a plain
/// object: one thread at a time.
///
/// Cost: a property without observers pays a test of a pointer per write and two pointers of
/// storage. With observers, a write costs about one call through `std::function` per observer;
/// while a change-only observer is connected, a write also compares the old and new values
/// (copying the old one first, unless `Base` stores exactly what it is given); a class-type
/// value is copied once more when an observer writes during a notification. A write is inlined
/// where it is made, and so, with exactly one observer, is the call to it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/detail/config.hpp"
#include "property/detail/traits.hpp"
#include "property/property.hpp"

namespace property {

template <class T, class Base>
class NotifyingGS;
class ScopedConnection;

namespace detail {
template <class T, class Base>
struct Notifier;
}  // namespace detail

namespace detail {

template <class T, class = void>
struct is_equality_comparable : std::false_type {};
template <class T>
struct is_equality_comparable<
    T, std::void_t<decltype(bool(std::declval<const T&>() == std::declval<const T&>()))>>
    : std::true_type {};

template <class T>
inline constexpr bool notifying_ok_v = std::is_copy_constructible_v<T>;

/// Hands out connection ids that are unique in the process, so a handle can never match a
/// connection of another property.
inline std::uint64_t nextConnectionId() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

/// One announcement in progress.
struct NotifyFrame {
    const void* list;
    NotifyFrame* outer;  // the announcement this one runs inside, on this thread
    bool pending;        // observers were connected, disconnected or wrote during it
};

/// The innermost announcement running on this thread, for lists shared across threads.
inline thread_local NotifyFrame* innermostFrame = nullptr;

/// The announcement of `list` running on this thread, or null.
inline NotifyFrame* frameOf(const void* list) noexcept {
    for (NotifyFrame* f = innermostFrame; f != nullptr; f = f->outer) {
        if (f->list == list) {
            return f;
        }
    }
    return nullptr;
}

/// The part of an observer list a ScopedConnection needs, independent of the value type.
struct ObserverListBase {
    using Disconnect = void (*)(ObserverListBase&, std::uint64_t) noexcept;
    explicit ObserverListBase(Disconnect d) noexcept : disconnectFn(d) {}
    Disconnect disconnectFn;
};

/// Values written by observers during an announcement, kept until their turn. Made only when
/// an observer writes, so an announcement without nested writes allocates nothing.
template <class T>
struct Backlog {
    std::optional<T> held;  // the value being announced, once it is no longer the stored one
    std::vector<std::pair<T, bool>> waiting;  // each value, and whether its write changed it
    std::size_t next = 0;
};

/// The announcement of one write and of the writes observers make during it.
template <class T>
struct Announcement : NotifyFrame {
    const T* current;  // the value being announced
    bool changed;      // whether its write left the value unequal to what it was
    std::unique_ptr<Backlog<T>> backlog;
};

/// The observers of one property, owned by it through a shared_ptr so that a ScopedConnection
/// (holding a weak_ptr) may safely outlive the property.
///
/// While the observers are being called, `entries` neither grows nor shrinks, so no observer
/// moves while it runs: an observer disconnected meanwhile is only marked, and removed when the
/// notification ends; one connected meanwhile waits in `added` until the observers have been
/// called for the value being announced.
///
/// Which announcement is running: a list written from one thread at a time keeps its one
/// announcement itself (`own`, in use while `active`); for one written from several threads
/// (`PerThread`), each thread keeps its own stack of announcements, so that writers never touch
/// shared bookkeeping.
///
/// `single` points to the only observer when exactly one is live, observes every write and none
/// waits to join, and is null otherwise (always null when `PerThread`). It is brought up to date
/// whenever the observers change while no announcement runs, and when an announcement during which
/// they changed ends; so it is read only while none runs. A write that finds it set (and the list
/// idle) calls that observer directly.
///
/// `own.pending` is false whenever no announcement runs, so that starting one needs only to set
/// `active`.
template <class T, bool PerThread>
struct ObserverList : ObserverListBase {
    struct Entry {
        std::uint64_t id;
        std::function<void(const T&)> call;
        bool live;
        bool changesOnly;  // called only for writes that changed the value
    };

    ObserverList() noexcept : ObserverListBase(&disconnectThunk) {}

    static void disconnectThunk(ObserverListBase& list, std::uint64_t id) noexcept {
        static_cast<ObserverList&>(list).disconnect(id);
    }

    bool empty() const noexcept { return entries.empty() && added.empty(); }

    static constexpr bool perThread = PerThread;

    Announcement<T>* frame() noexcept {
        if constexpr (PerThread) {
            return static_cast<Announcement<T>*>(frameOf(this));
        } else {
            return active ? &own : nullptr;
        }
    }

    /// Starts announcing `*current` with the list's own announcement. Not when PerThread.
    Announcement<T>& enterOwn(const T* current, bool changed) noexcept {
        own.current = current;
        own.changed = changed;
        own.pending = false;
        active = true;
        return own;
    }

    /// Starts announcement `f`, made by the caller on its stack. Only when PerThread.
    void enter(Announcement<T>& f) noexcept {
        f.outer = innermostFrame;
        innermostFrame = &f;
    }

    /// Resumes announcement `f` after leaving it, to announce what observers wrote meanwhile.
    void reenter(Announcement<T>& f) noexcept {
        if constexpr (PerThread) {
            enter(f);
        } else {
            static_cast<void>(f);
            active = true;
        }
    }

    void leave(Announcement<T>& f) noexcept {
        if constexpr (PerThread) {
            innermostFrame = f.outer;
        } else {
            static_cast<void>(f);
            active = false;
        }
    }

    /// After an announcement during which observers were connected or disconnected: removes
    /// the disconnected ones and appends the connected ones. May throw `std::bad_alloc`, in
    /// which case the connected ones wait in `added`, not called, until the next connection
    /// (or the next tidy) moves them in.
    PROPERTY_DETAIL_NOINLINE void tidy() {
        removeEnded();
        joinAdded();
        findSingle();
    }

    /// Sets `single` from the entries; only called while no announcement of this list runs.
    void findSingle() noexcept {
        if constexpr (!PerThread) {
            const bool one = entries.size() == 1 && added.empty() && entries.front().live &&
                             !entries.front().changesOnly;
            single = one ? &entries.front().call : nullptr;
        }
    }

    /// An announcement failed: an observer threw, or keeping a value for later did. Ends the
    /// announcement of this list running on this thread, drops the values observers wrote
    /// during it (stored, never announced) and tidies up. Does nothing when no announcement of
    /// this list runs on this thread.
    PROPERTY_DETAIL_NOINLINE void abandon() {
        if (Announcement<T>* a = frame()) {
            leave(*a);
            a->backlog.reset();
            a->pending = false;
            tidy();
        }
    }

    void connect(std::uint64_t id, std::function<void(const T&)> call, bool changesOnly) {
        if (NotifyFrame* f = frame()) {
            added.push_back(Entry{id, std::move(call), true, changesOnly});
            f->pending = true;
        } else {
            joinAdded();
            entries.push_back(Entry{id, std::move(call), true, changesOnly});
            findSingle();
        }
        if (changesOnly) {
            ++changeWatchers;
        }
    }

    /// Ends connection `id`; does nothing if it is not one of this list's live connections.
    void disconnect(std::uint64_t id) noexcept {
        const auto matches = [id](const Entry& e) { return e.id == id && e.live; };
        for (auto it = added.begin(); it != added.end(); ++it) {
            if (matches(*it)) {
                if (it->changesOnly) {
                    --changeWatchers;
                }
                added.erase(it);
                return;
            }
        }
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (matches(*it)) {
                if (it->changesOnly) {
                    --changeWatchers;
                }
                if (NotifyFrame* f = frame()) {
                    it->live = false;
                    f->pending = true;
                } else {
                    entries.erase(it);
                    findSingle();
                }
                return;
            }
        }
    }

    bool connected(std::uint64_t id) const noexcept {
        for (const auto* list : {&entries, &added}) {
            for (const Entry& e : *list) {
                if (e.id == id && e.live) {
                    return true;
                }
            }
        }
        return false;
    }

    /// Moves the observers connected during a notification to the end of `entries`. Only
    /// called while no observer of this list runs. On failure (out of memory) nothing moves.
    void joinAdded() {
        if (!added.empty()) {
            entries.insert(entries.end(), std::make_move_iterator(added.begin()),
                           std::make_move_iterator(added.end()));
            added.clear();
        }
    }

    void removeEnded() noexcept {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].live) {
                if (kept != i) {
                    entries[kept] = std::move(entries[i]);
                }
                ++kept;
            }
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    }

    std::vector<Entry> entries;
    std::vector<Entry> added;
    Announcement<T> own{{this, nullptr, false}, nullptr, true, nullptr};  // unused when PerThread
    const std::function<void(const T&)>* single = nullptr;
    std::size_t changeWatchers = 0;  // live change-only observers
    bool active = false;
};

}  // namespace detail

/// A copyable handle to one observer of one property, returned by `NotifyingGS::onChange` and
/// ended by `NotifyingGS::disconnect`. A default-constructed handle refers to no observer.
/// Handles are unique within the process, so a handle never ends an observer of another property.
class Connection {
public:
    constexpr Connection() noexcept = default;

    /// True unless default-constructed (says nothing about whether the observer is still
    /// connected: ask the property with `connected`).
    constexpr explicit operator bool() const noexcept { return id != 0; }

    friend constexpr bool operator==(Connection a, Connection b) noexcept { return a.id == b.id; }
    friend constexpr bool operator!=(Connection a, Connection b) noexcept { return a.id != b.id; }

private:
    template <class, class>
    friend class NotifyingGS;
    template <class, class>
    friend struct detail::Notifier;
    friend class ScopedConnection;
    constexpr explicit Connection(std::uint64_t i) noexcept : id(i) {}
    std::uint64_t id = 0;
};

/// Owns one connection and ends it when destroyed (or reset). Movable, not copyable. Safe to
/// outlive its property: it then does nothing.
class ScopedConnection {
public:
    /// Owns nothing.
    ScopedConnection() noexcept = default;

    /// Takes over `c`, a connection of `p`.
    template <class T, class Base>
    ScopedConnection(NotifyingGS<T, Base>& p, Connection c) : list(p.notifyingObservers), conn(c) {}

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    ScopedConnection(ScopedConnection&& other) noexcept
        : list(std::move(other.list)), conn(std::exchange(other.conn, Connection())) {}

    /// Ends the connection it owns, then takes over `other`'s.
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            reset();
            list = std::move(other.list);
            conn = std::exchange(other.conn, Connection());
        }
        return *this;
    }

    ~ScopedConnection() { reset(); }

    /// Ends the connection now, if the property still exists; afterwards owns nothing.
    void reset() noexcept {
        if (auto l = list.lock()) {
            l->disconnectFn(*l, conn.id);
        }
        list.reset();
        conn = Connection();
    }

    /// Gives up ownership without ending the connection. Returns its handle.
    Connection release() noexcept {
        list.reset();
        return std::exchange(conn, Connection());
    }

    /// The handle of the connection it owns (default-constructed if none).
    Connection connection() const noexcept { return conn; }

private:
    std::weak_ptr<detail::ObserverListBase> list;
    Connection conn;
};

/// A getter-setter that calls observers after each write through `set` (and so through a
/// property's constructor from a value and value assignment) and after copy or move assignment
/// from another property: those connected with `onWrite` after every such write, those
/// connected with `onChange` only after one that left the value unequal to what it was. `Base`
/// is the getter-setter it builds on and that stores the value (by default the one
/// `Property<T>` would use). See the file comment for order, reentrancy, exceptions and threads.
///
/// Copying or moving a notifying property copies or moves its value, never its observers:
/// observers belong to the object they were connected to.
template <class T, class Base = default_gs_t<T>>
class NotifyingGS : public Base {
    static_assert(std::is_copy_constructible_v<T>,
                  "NotifyingGS<T>: T must be copy-constructible, since a value written during a "
                  "notification is kept until its turn to be announced");

    // Everything but the public operations lives in detail::Notifier, so that a class-type
    // property gains no other member names that could hide the value's own.
    using Machinery = detail::Notifier<T, Base>;
    friend Machinery;
    friend class ScopedConnection;

public:
    /// Default-constructs `Base` (and so the value), with no observers.
    NotifyingGS() = default;

    /// Constructs `Base` in place from `args`, with no observers: for value types without a
    /// default constructor.
    template <class... Args,
              std::enable_if_t<std::is_constructible_v<Base, std::in_place_t, Args&&...>, int> = 0>
    explicit NotifyingGS(std::in_place_t /*tag*/, Args&&... args)
        : Base(std::in_place, std::forward<Args>(args)...) {}

    /// Copies the value (through `Base`'s copy constructor), not the observers.
    NotifyingGS(const NotifyingGS& other) noexcept(std::is_nothrow_copy_constructible_v<Base>)
        : Base(static_cast<const Base&>(other)) {}

    /// Moves the value, not the observers: the new object has none and `other` keeps its own.
    NotifyingGS(NotifyingGS&& other) noexcept(std::is_nothrow_move_constructible_v<Base>)
        : Base(static_cast<Base&&>(other)) {}

    /// Copies `other`'s value with `Base`'s copy assignment, keeps this object's observers and
    /// announces the write to them. Returns `*this`.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): Base's assignment handles `p = p`
    NotifyingGS& operator=(const NotifyingGS& other) {
        Machinery::write(*this,
                         [&] { static_cast<Base&>(*this) = static_cast<const Base&>(other); });
        return *this;
    }

    /// Moves `other`'s value in with `Base`'s move assignment and announces it, as above.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): the observers it calls may throw
    NotifyingGS& operator=(NotifyingGS&& other) {
        Machinery::write(*this, [&] { static_cast<Base&>(*this) = static_cast<Base&&>(other); });
        return *this;
    }

    ~NotifyingGS() = default;

    /// Stores `v` through `Base::set`, then announces the stored value.
    PROPERTY_DETAIL_ALWAYS_INLINE void set(const T& v) {
        Machinery::write(*this, [&] { Base::set(v); });
    }

    /// Moves `v` in through `Base::set` (where `Base` takes a `T&&`), then announces.
    PROPERTY_DETAIL_ALWAYS_INLINE void set(T&& v) {
        Machinery::write(*this, [&] { Base::set(std::move(v)); });
    }

    /// Connects `observer`, any callable taking `const T&` (a lambda, a function pointer, a
    /// `std::function`), to be called after every later write, equal or not, after every
    /// observer connected before it. Returns the handle that `disconnect` takes. Amortised
    /// O(1); may throw `std::bad_alloc`.
    template <class F>
    Connection onWrite(F&& observer) {
        static_assert(std::is_invocable_v<F&, const T&>,
                      "NotifyingGS::onWrite: the observer must be callable with a const T&");
        return Machinery::connect(*this, std::forward<F>(observer), false);
    }

    /// As `onWrite`, but `observer` is called only after a write that left the value unequal
    /// (by `T`'s `==`) to what it was before.
    template <class F>
    Connection onChange(F&& observer) {
        static_assert(detail::is_equality_comparable<T>::value,
                      "NotifyingGS::onChange compares the old and new values with ==, which T "
                      "lacks; give T an operator== or observe every write with onWrite");
        static_assert(std::is_invocable_v<F&, const T&>,
                      "NotifyingGS::onChange: the observer must be callable with a const T&");
        return Machinery::connect(*this, std::forward<F>(observer), true);
    }

    /// As `onWrite`, and returns a scoped connection that ends the connection when destroyed.
    template <class F>
    [[nodiscard]] ScopedConnection scopedOnWrite(F&& observer) {
        const Connection c = onWrite(std::forward<F>(observer));
        return ScopedConnection(*this, c);
    }

    /// As `onChange`, and returns a scoped connection that ends the connection when destroyed.
    template <class F>
    [[nodiscard]] ScopedConnection scopedOnChange(F&& observer) {
        const Connection c = onChange(std::forward<F>(observer));
        return ScopedConnection(*this, c);
    }

    /// Ends connection `c`. Does nothing if it has ended already, is default-constructed or
    /// belongs to another property. O(number of observers).
    void disconnect(Connection c) noexcept {
        if (notifyingObservers) {
            notifyingObservers->disconnect(c.id);
        }
    }

    /// True while connection `c` is one of this property's and has not ended.
    [[nodiscard]] bool connected(Connection c) const noexcept {
        return notifyingObservers && notifyingObservers->connected(c.id);
    }

private:
    std::shared_ptr<typename Machinery::List> notifyingObservers;
};

namespace detail {

/// The machinery of NotifyingGS<T, Base>.
template <class T, class Base>
struct Notifier {
    using GS = NotifyingGS<T, Base>;
    using List = ObserverList<T, std::is_base_of_v<ThreadSafeGS, Base>>;

    template <class F>
    static Connection connect(GS& gs, F&& observer, bool changesOnly) {
        if constexpr (std::is_invocable_v<F&, const T&>) {
            if (!gs.notifyingObservers) {
                gs.notifyingObservers = std::make_shared<List>();
            }
            const std::uint64_t id = nextConnectionId();
            gs.notifyingObservers->connect(
                id, std::function<void(const T&)>(std::forward<F>(observer)), changesOnly);
            return Connection(id);
        } else {
            return {};
        }
    }

    // The stored value without a copy where the value is a class the getter-setter derives
    // from; a read through Base for primitive types, whose getter-setter holds it.
    static decltype(auto) stored(const GS& gs) {
        if constexpr (std::is_class_v<T>) {
            return static_cast<const T&>(gs);
        } else {
            return gs.Base::get();
        }
    }

    // The callable is only ever called here, never passed on, so nothing about it is kept in
    // memory. The common notified write (every write announced, one thread, one observer, not
    // made by an observer) calls its observer inline; the other paths are calls.
    template <class Store>
    PROPERTY_DETAIL_ALWAYS_INLINE static void write(GS& gs, Store&& store) {
        List* list = gs.notifyingObservers.get();
        if (PROPERTY_DETAIL_LIKELY(list == nullptr)) {
            store();
            return;
        }
        if constexpr (!List::perThread) {
            const std::function<void(const T&)>* one = list->single;
            if (PROPERTY_DETAIL_LIKELY(one != nullptr && !list->active)) {
                store();
                announceToOne(gs, *list, *one);
                return;
            }
        }
        if (list->empty()) {
            store();
            return;
        }
        // The callable stays here, called inline on every path: handing it to a function that
        // is not inlined would make the compiler keep its captures in memory on every write.
        Backlog<T>* backlog = beforeWrite(gs, *list);
        bool changed = true;
        if constexpr (is_equality_comparable<T>::value) {
            if (list->changeWatchers != 0) {
                const T before(stored(gs));
                store();
                changed = !(stored(gs) == before);
            } else {
                store();
            }
        } else {
            store();
        }
        afterWrite(gs, *list, backlog, changed);
    }

    // Before a write to a property with observers, other than to a lone idle one. Returns null,
    // or, when an observer of this property on this thread is making the write, the backlog in
    // which the value waits until the current one has reached every observer.
    PROPERTY_DETAIL_NOINLINE static Backlog<T>* beforeWrite(const GS& gs, List& list) {
        Announcement<T>* running = list.frame();
        return running != nullptr ? &prepareNested(gs, *running) : nullptr;
    }

    // After that write: announces the value, or queues it in `backlog`.
    PROPERTY_DETAIL_NOINLINE static void afterWrite(const GS& gs, List& list, Backlog<T>* backlog,
                                                    bool changed) {
        if (backlog != nullptr) {
            queueNested(gs, *backlog, changed);
        } else {
            announce(gs, list, changed);
        }
    }

    // `announce` for an idle list whose `single` is `observer`.
    PROPERTY_DETAIL_ALWAYS_INLINE static void announceToOne(
        const GS& gs, List& list, const std::function<void(const T&)>& observer) {
        [[maybe_unused]] std::conditional_t<std::is_class_v<T>, Rejected, T> now{};
        const T* value = nullptr;
        if constexpr (std::is_class_v<T>) {
            value = std::addressof(stored(gs));
            list.own.current = value;  // moved to a copy if the observer writes
            list.own.changed = true;
        } else {
            now = stored(gs);
            value = std::addressof(now);
        }
        list.active = true;
        try {
            observer(*value);
        } catch (...) {
            list.abandon();
            throw;
        }
        list.active = false;
        if (PROPERTY_DETAIL_UNLIKELY(list.own.pending)) {
            afterPending(list, list.own);
        }
    }

    // Before a write made by an observer: makes the backlog and, where the value being
    // announced is the stored one itself, keeps a copy of it for the observers still to come.
    static Backlog<T>& prepareNested(const GS& gs, Announcement<T>& running) {
        Backlog<T>& backlog = backlogOf(running);
        if constexpr (std::is_class_v<T>) {
            if (running.current == std::addressof(stored(gs))) {
                running.current = std::addressof(backlog.held.emplace(stored(gs)));
            }
        }
        return backlog;
    }

    static void queueNested(const GS& gs, Backlog<T>& backlog, bool changed) {
        backlog.waiting.emplace_back(T(stored(gs)), changed);
    }

    static Backlog<T>& backlogOf(Announcement<T>& running) {
        if (!running.backlog) {
            running.backlog = std::make_unique<Backlog<T>>();
            running.pending = true;
        }
        return *running.backlog;
    }

    // Calls every live observer with `*a.current`. The entries neither move nor vanish during
    // the loop (see ObserverList). For a class type `a.current` moves to a copy when an observer
    // writes, so it is read again for each observer; a primitive's value is a local copy.
    static void callAll(List& list, const Announcement<T>& a) {
        const bool changed = a.changed;
        if constexpr (std::is_class_v<T>) {
            for (typename List::Entry& e : list.entries) {
                if (e.live && (changed || !e.changesOnly)) {
                    e.call(*a.current);
                }
            }
        } else {
            const T& value = *a.current;
            for (typename List::Entry& e : list.entries) {
                if (e.live && (changed || !e.changesOnly)) {
                    e.call(value);
                }
            }
        }
    }

    // Announces the stored value, then each value written by observers meanwhile, in order.
    // No announcement of `list` is running on this thread when it starts.
    static void announce(const GS& gs, List& list, bool changed) {
        [[maybe_unused]] std::conditional_t<std::is_class_v<T>, Rejected, T> now{};
        const T* first = nullptr;
        if constexpr (std::is_class_v<T>) {
            first = std::addressof(stored(gs));
        } else {
            now = stored(gs);
            first = std::addressof(now);
        }
        if constexpr (List::perThread) {
            Announcement<T> a{{&list, nullptr, false}, first, changed, nullptr};
            list.enter(a);
            run(list, a);
        } else {
            run(list, list.enterOwn(first, changed));
        }
    }

    static void run(List& list, Announcement<T>& a) {
        try {
            callAll(list, a);
        } catch (...) {
            list.abandon();
            throw;
        }
        list.leave(a);
        if (a.pending) {
            afterPending(list, a);
        }
    }

    // Observers were connected, disconnected or wrote during the announcement `a`, which has
    // reached every observer with its first value: announce what they wrote, then tidy up.
    PROPERTY_DETAIL_NOINLINE static void afterPending(List& list, Announcement<T>& a) {
        if (a.backlog) {
            list.reenter(a);
            try {
                announceBacklog(list, a);
            } catch (...) {
                list.abandon();
                throw;
            }
            list.leave(a);
            a.backlog.reset();
        }
        a.pending = false;
        list.tidy();
    }

    PROPERTY_DETAIL_NOINLINE static void announceBacklog(List& list, Announcement<T>& a) {
        Backlog<T>& backlog = *a.backlog;
        while (backlog.next != backlog.waiting.size()) {
            // Between two values no observer runs, so the list may grow now.
            list.joinAdded();
            std::pair<T, bool>& next = backlog.waiting[backlog.next++];
            a.current = std::addressof(backlog.held.emplace(std::move(next.first)));
            a.changed = next.second;
            callAll(list, a);
        }
    }
};

}  // namespace detail

namespace detail {
template <class T, class Base>
struct refuses_value<NotifyingGS<T, Base>>
    : std::bool_constant<!notifying_ok_v<T> || refuses_value<Base>::value> {};
}  // namespace detail

// Value assignment and atomic updates of a notifying property: `Base`'s, made inside one
// announced write. A failed copy for the result of value assignment (made by `Base`'s, before it
// stores) leaves the value unstored and nothing announced.
namespace detail {
template <class T, class Base>
struct Assign<T, NotifyingGS<T, Base>> {
    template <class Arg>
    static T assign(NotifyingGS<T, Base>& gs, Arg&& v) {
        if constexpr (std::is_same_v<Base, DefaultGS<T>>) {
            // The value stored is the one given: copy it, then store and announce.
            T result(std::as_const(v));
            gs.set(std::forward<Arg>(v));
            return result;
        } else {
            std::optional<T> result;
            Notifier<T, Base>::write(
                gs, [&] { result.emplace(Assign<T, Base>::assign(gs, std::forward<Arg>(v))); });
            return std::move(*result);
        }
    }
};

template <class T, class Base>
struct Update<T, NotifyingGS<T, Base>> {
    static constexpr bool atomic = Update<T, Base>::atomic;

    template <class Change>
    static T update(NotifyingGS<T, Base>& gs, Change change) {
        T before{};
        Notifier<T, Base>::write(gs, [&] { before = Update<T, Base>::update(gs, change); });
        return before;
    }
};
}  // namespace detail

}  // namespace property
