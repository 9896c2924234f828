#pragma once

/// \file
/// `NotifyingGS<T, Base>`: the getter-setter that calls observers after writes made through it,
/// with the new value: those connected with `onWrite` after every write, those connected with
/// `onChange` only after a write that left the value unequal to what it was.
///
///     property::Property<int, property::NotifyingGS<int>> volume;
///     property::Connection c = volume.onChange([](const int& v) { std::cout << v << "\n"; });
///     volume = 7;           // prints 7
///     volume = 7;           // prints nothing: the value did not change
///     volume.disconnect(c);
///
/// An observer taking (`const T& before`, `const T& now`) is told the value before the write too:
///
///     volume.onChange([](const int& before, const int& now) { std::cout << before << now; });
///
/// `ScopedMute` (scoped_mute.hpp) keeps a property's writes from its observers while it lives.
///
/// Writes that are announced: `set`, a property's value assignment, `modify`, compound assignment
/// and increments (`p += "!"` too), and copy or move assignment from another property. Writes
/// that are not: anything done through a class value's own named operations (`p.append(...)`)
/// or through a `T&` bound to a class-type property, since those never reach the getter-setter.
/// A primitive property has no such way in, so every change to it is announced. Moving out of a
/// property (constructing or assigning another from it) is not announced to its observers, but
/// the computed properties that read it are recomputed from what the move left and announced (a
/// move assignment does both in one batch); the move constructor is `noexcept` where `Base`'s
/// is, so an exception from that recomputation calls std::terminate.
///
/// Order and reentrancy, for one property on one thread:
/// - Observers are called in the order they were connected, each once per announced write
///   (a change-only observer skips the writes that left the value equal to what it was).
/// - An observer may disconnect itself or any other observer: one that is disconnected before
///   its turn is not called, and every other one is called exactly once. Its callable may own
///   connections (a `ScopedConnection`, or an object that owns one), and its destruction may end,
///   make or move connections: a disconnected observer's callable is destroyed once the list's
///   bookkeeping is done (after the announcement in progress, if one is).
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
/// Cost: a property without observers, which no computed property reads, pays a test of a
/// pointer per write; every notifying property holds one pointer beside its value. With observers,
/// a write costs about one indirect call per observer (as through a `std::function`); while a
/// change-only observer is connected, a write also compares the old and new values (copying the old
/// one first, unless `Base` stores exactly what it is given); a class-type value is copied once
/// more when an observer writes during a notification and a later write comes before its turn, and
/// the value before each write while an observer of old and new values is connected. In an
/// optimised build the test for observers and the store are inlined where the write is made, and
/// the loop calling the observers is one call. So are the usual connect (no notification running,
/// room in the list) and the usual disconnect (of the observer connected last): each costs a few
/// tests and stores, the rest stays out of line. Disconnecting, `connected` and moving a scoped
/// connection cost amortised O(1), in any order: a long list finds a connection through an
/// index.
///
/// This file holds the getter-setter and what its users name; the observer core, and the rules
/// above as code, are in the headers `detail/observers.hpp` names (each rule in one function:
/// the order in `Announcement::callInOrder`, nested writes in `Announcement::writeNested`, an
/// observer's exception in `Announcement::abandon`), the connection handles in `connection.hpp`.

#include <optional>
#include <type_traits>
#include <utility>

#include "property/batch.hpp"
#include "property/connection.hpp"
#include "property/detail/config.hpp"
#include "property/detail/graph.hpp"
#include "property/detail/observers.hpp"
#include "property/detail/traits.hpp"
#include "property/detail/write_routes.hpp"
#include "property/property.hpp"
#include "property/thread_safe_gs.hpp"

namespace property {

template <class T, class Base>
class NotifyingGS;

namespace detail {
template <class T, class Base>
struct Notifier;

/// Whether `F` observes a `T`: callable with the new value, or with the value before and it.
template <class F, class T>
inline constexpr bool observes_v =
    std::is_invocable_v<F&, const T&> || std::is_invocable_v<F&, const T&, const T&>;

/// The contracts of an observer connected by `onWrite`, `onChange` (`ChangesOnly`) or their
/// scoped forms.
template <class T, class F, bool ChangesOnly>
constexpr void checkObserver() noexcept {
    static_assert(!ChangesOnly || is_equality_comparable<T>::value,
                  "NotifyingGS::onChange compares the old and new values with ==, which T lacks; "
                  "give T an operator== or observe every write with onWrite");
    static_assert(observes_v<F, T>,
                  "NotifyingGS::onWrite, onChange: the observer must be callable with a const T& "
                  "(the new value) or with two (the value before the write and the new value)");
}
}  // namespace detail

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

    // Everything but the public operations lives in detail::Notifier and detail::Observers, so
    // that a class-type property gains no other member names that could hide the value's own.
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
    /// The computed properties that read `other` are recomputed from what the move left in it.
    // NOLINTNEXTLINE(bugprone-exception-escape): noexcept as Base's move; see the file comment
    NotifyingGS(NotifyingGS&& other) noexcept(std::is_nothrow_move_constructible_v<Base>)
        : Base(static_cast<Base&&>(other)) {
        Machinery::movedFrom(other);
    }

    /// Copies `other`'s value with `Base`'s copy assignment, keeps this object's observers and
    /// announces the write to them. Returns `*this`.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): Base's assignment handles `p = p`
    NotifyingGS& operator=(const NotifyingGS& other) {
        Machinery::write(
            *this, [&] { static_cast<Base&>(*this) = static_cast<const Base&>(other); },
            Machinery::incoming(other));
        return *this;
    }

    /// Moves `other`'s value in with `Base`'s move assignment and announces it, as above. The
    /// computed properties that read `other` are recomputed from what the move left in it, in
    /// one batch with this write.
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): the observers it calls may throw
    NotifyingGS& operator=(NotifyingGS&& other) {
        auto store = [&] { static_cast<Base&>(*this) = static_cast<Base&&>(other); };
        if (!Machinery::movedFromMatters(other)) {
            Machinery::write(*this, store, Machinery::incoming(other));
            return *this;
        }
        Batch batch;
        Machinery::write(*this, store, Machinery::incoming(other));
        Machinery::movedFrom(other);
        batch.end();
        return *this;
    }

    /// Leaves the computed properties that read it with their last value (see computed.hpp).
    ~NotifyingGS() {
        if constexpr (!PerThread) {
            const detail::Graph& g = detail::graph;
            if (g.notes != nullptr || g.flushes != nullptr) {
                detail::forget(detail::graph, this);
            }
        }
    }

    /// Stores `v` through `Base::set`, then announces the stored value.
    // The write's inlined chain, 1 of 4 (write_int_0/property: a call would double a write
    // without observers).
    PROPERTY_DETAIL_ALWAYS_INLINE void set(const T& v) {
        if (PROPERTY_DETAIL_USUALLY(Machinery::quiet(*this))) {
            Base::set(v);  // no observer and nothing computed from it: only store
            return;
        }
        auto read = Machinery::reader(*this);
        if constexpr (std::is_class_v<T>) {
            auto store = [&] { Base::set(v); };
            Routes::template write<!PerThread>(notifyingObservers.dependents(), store, read,
                                               Machinery::incoming(v));
        } else {
            auto store = [this, v] { Base::set(v); };  // by value: never needed in memory
            Routes::template write<!PerThread>(notifyingObservers.dependents(), store, read,
                                               nullptr);
        }
    }

    /// Moves `v` in through `Base::set` (where `Base` takes a `T&&`), then announces.
    // The write's inlined chain, 1 of 4, as above.
    PROPERTY_DETAIL_ALWAYS_INLINE void set(T&& v) {
        auto read = Machinery::reader(*this);
        auto store = [&] { Base::set(std::move(v)); };
        Routes::template write<!PerThread>(notifyingObservers.dependents(), store, read,
                                           Machinery::incoming(v));
    }

    /// Connects `observer`, any callable taking `const T&` (a lambda, a function pointer, a
    /// `std::function`), to be called after every later write, equal or not, after every
    /// observer connected before it. Returns the handle that `disconnect` takes. Amortised
    /// O(1); may throw `std::bad_alloc`, and then connects nothing.
    ///
    /// An observer taking (`const T& before`, `const T& now`) is also told the value before the
    /// write: the value stored just before it, or for a write made by an observer (which waits
    /// for its turn), the value announced before it. While such an observer is connected, each
    /// write copies the value before storing it; other properties pay nothing for it.
    template <class F>
    Connection onWrite(F&& observer) {
        detail::checkObserver<T, F, false>();
        return Machinery::connect(*this, std::forward<F>(observer), detail::observeWrites);
    }

    /// As `onWrite`, but `observer` is called only after a write that left the value unequal
    /// (by `T`'s `==`) to what it was before; one taking (`before`, `now`) is told both.
    template <class F>
    Connection onChange(F&& observer) {
        detail::checkObserver<T, F, true>();
        return Machinery::connect(*this, std::forward<F>(observer), detail::observeChanges);
    }

    /// As `onWrite`, and returns a scoped connection that ends the connection when destroyed.
    template <class F>
    [[nodiscard]] ScopedConnection scopedOnWrite(F&& observer) {
        detail::checkObserver<T, F, false>();
        return Machinery::connectScoped(*this, std::forward<F>(observer), detail::observeWrites);
    }

    /// As `onChange`, and returns a scoped connection that ends the connection when destroyed.
    template <class F>
    [[nodiscard]] ScopedConnection scopedOnChange(F&& observer) {
        detail::checkObserver<T, F, true>();
        return Machinery::connectScoped(*this, std::forward<F>(observer), detail::observeChanges);
    }

    /// Ends connection `c`. Does nothing if it has ended already, is default-constructed or
    /// belongs to another property. Amortised O(1), in any order.
    void disconnect(Connection c) noexcept { notifyingObservers.disconnect(c); }

    /// True while connection `c` is one of this property's and has not ended.
    [[nodiscard]] bool connected(Connection c) const noexcept {
        return notifyingObservers.connected(c);
    }

private:
    static constexpr bool PerThread = std::is_base_of_v<ThreadSafeGS, Base>;
    // The write's routes (set calls them directly: the first of the write's inlined chain).
    using Routes = detail::WriteRoutes<T, PerThread>;

    // Its observers, and the computed properties that read it: one word.
    detail::Observers<T, PerThread> notifyingObservers;
};

namespace detail {

/// What NotifyingGS<T, Base> hands its observer list.
template <class T, class Base>
struct Notifier {
    using GS = NotifyingGS<T, Base>;
    using Routes = WriteRoutes<T, GS::PerThread>;
    /// Whether the graph sees its writes (no computed property reads a thread-safe property).
    static constexpr bool graphed = !GS::PerThread;

    /// The stored value: the `T` the getter-setter derives from for a class type (no copy), a
    /// read through `Base` for a primitive one, whose getter-setter holds it.
    static decltype(auto) read(const GS& gs) {
        if constexpr (std::is_class_v<T>) {
            return static_cast<const T&>(gs);
        } else {
            return gs.Base::get();
        }
    }

    /// `v` where `Base` stores exactly the value it is given (so the list can compare before
    /// storing, without a copy), else null.
    static const T* incoming(const T& v) noexcept {
        if constexpr (std::is_class_v<T> && std::is_same_v<Base, DefaultGS<T>>) {
            return std::addressof(v);
        } else {
            static_cast<void>(v);
            return nullptr;
        }
    }

    static const T* incoming(const GS& other) noexcept {
        if constexpr (std::is_class_v<T>) {
            return incoming(static_cast<const T&>(other));
        } else {
            static_cast<void>(other);
            return nullptr;
        }
    }

    /// True while the property has no observer list (no observer, mute or announcement) and no
    /// computed property reads it: a write then only stores. Tested before a write builds its
    /// callables.
    static bool quiet(const GS& gs) noexcept { return gs.notifyingObservers.dependents().quiet(); }

    /// What reads `gs`'s stored value for the core, and names the property to the routes.
    struct Reader {
        const GS* gs;
        decltype(auto) operator()() const { return read(*gs); }
        /// The property and how a batch's end announces it (no computed property or batch
        /// sees a thread-safe one).
        Noted noted() const noexcept { return {gs, &announceNoted}; }
    };

    static Reader reader(const GS& gs) noexcept { return {&gs}; }

    /// Stores through `store` and announces, by the routes of write_routes.hpp.
    template <class Store>
    static void write(GS& gs, Store&& store, const T* incoming = nullptr) {
        auto read = reader(gs);
        WriteRoutes<T, GS::PerThread>::template write<!GS::PerThread>(
            gs.notifyingObservers.dependents(), store, read, incoming);
    }

    // cppcheck-suppress constParameter ; the chain it returns is changed through it
    static Dependents& dependents(GS& gs) noexcept { return gs.notifyingObservers.dependents(); }

    static bool observed(const GS& gs) noexcept { return !gs.notifyingObservers.empty(); }

    /// Whether moving out of `gs` may leave stale what is computed from it: computed properties
    /// read it, and its value is of a class type whose move may change the source.
    static bool movedFromMatters(const GS& gs) noexcept {
        if constexpr (!GS::PerThread && std::is_class_v<T> && !std::is_trivially_copyable_v<T>) {
            return !gs.notifyingObservers.dependents().empty();
        } else {
            static_cast<void>(gs);
            return false;
        }
    }

    /// After a move out of `gs`: the computed properties that read it are recomputed from what
    /// the move left and announced, as after a write only they hear of; in a batch, at its end.
    static void movedFrom(GS& gs) {
        if (!movedFromMatters(gs)) {
            return;
        }
        Dependents& d = gs.notifyingObservers.dependents();
        Graph& g = graph;
        if (g.batches != 0) {
            pendingOf(g, &gs, &d, &announceNoted);  // unheard: for its dependents only
            return;
        }
        propagateMarked(d);
    }

    /// Announces the value stored before (for computed properties and batches).
    static void announceStored(GS& gs, bool changed) {
        gs.notifyingObservers.announceStored(reader(gs), changed);
    }

    /// Before a value is stored by other means, to be announced with announceStored: keeps what
    /// an announcement of `gs` in progress still tells.
    static void storingElsewhere(GS& gs) { gs.notifyingObservers.storingElsewhere(reader(gs)); }

    static void announceNoted(const void* gs, bool changed) {
        announceStored(*const_cast<GS*>(static_cast<const GS*>(gs)), changed);
    }

    /// Connects `observer` with `flags`; `owner`, if not null, owns the connection.
    template <class F>
    static Connection connect(GS& gs, F&& observer, unsigned flags,
                              ScopedConnection* owner = nullptr) {
        if constexpr (std::is_invocable_v<F&, const T&>) {
            return gs.notifyingObservers.connect(std::forward<F>(observer), flags, owner);
        } else if constexpr (std::is_invocable_v<F&, const T&, const T&>) {
            return gs.notifyingObservers.connectWithBefore(std::forward<F>(observer), flags, owner);
        } else {
            return {};
        }
    }

    /// Connects `observer` with `flags` and returns the scoped connection that owns it.
    template <class F>
    static ScopedConnection connectScoped(GS& gs, F&& observer, unsigned flags) {
        return ConnectionAccess::scoped(
            [&](ScopedConnection& s) { connect(gs, std::forward<F>(observer), flags, &s); });
    }

    /// A mute of `gs`'s observers (ScopedMute), and its end.
    static void mute(GS& gs) { gs.notifyingObservers.mute(); }
    static void unmute(void* gs) noexcept { static_cast<GS*>(gs)->notifyingObservers.unmute(); }
};

template <class T>
inline constexpr bool notifying_ok_v = std::is_copy_constructible_v<T>;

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
            if (Notifier<T, Base>::quiet(gs)) {
                return Assign<T, Base>::assign(gs, std::forward<Arg>(v));
            }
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
        if (Notifier<T, Base>::quiet(gs)) {
            return Update<T, Base>::update(gs, change);
        }
        T before{};
        // The step returns the value it replaced: its observers' value before.
        Notifier<T, Base>::write(gs, [&] { return before = Update<T, Base>::update(gs, change); });
        return before;
    }
};
}  // namespace detail

// In-place edits of a notifying property: `Base`'s, made inside one announced write, so the edited
// value is announced once. While a change-only observer is connected, the value before the edit
// is copied first to tell whether it changed.
namespace detail {
template <class T, class Base>
struct Modify<T, NotifyingGS<T, Base>> {
    using GS = NotifyingGS<T, Base>;

    /// The in-place edit: the write's inlined chain, 1 of 4, as NotifyingGS::set is
    /// (modify_push/notifying: a call would nearly double an edit without observers;
    /// modify_push_1obs/property: a call to the write costs it half again).
    template <class Fn>
    PROPERTY_DETAIL_ALWAYS_INLINE static void modify(GS& gs, Fn& fn) {
        if (Notifier<T, Base>::quiet(gs)) {
            Modify<T, Base>::modify(gs, fn);
            return;
        }
        using Machinery = Notifier<T, Base>;
        auto read = Machinery::reader(gs);
        auto store = [&] { Modify<T, Base>::modify(gs, fn); };
        Machinery::Routes::template write<Machinery::graphed>(Machinery::dependents(gs), store,
                                                              read, nullptr);
    }
};
}  // namespace detail

}  // namespace property
