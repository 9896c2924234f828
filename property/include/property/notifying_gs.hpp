#pragma once

/// \file
/// `NotifyingGS<T, Base, When>`: a getter-setter that calls observers after every write made
/// through it, with the new value.
///
///     property::Property<int, property::NotifyingGS<int>> volume;
///     property::Connection c = volume.onChange([](const int& v) { std::cout << v << "\n"; });
///     volume = 7;           // prints 7
///     volume.disconnect(c);
///
/// Writes that are announced: `set`, a property's value assignment, and copy or move assignment
/// from another property. Writes that are not: anything done through a class value's own
/// operations (`p.append(...)`) or through a `T&` bound to a class-type property, since those
/// never reach the getter-setter. A primitive property has no such way in, so every change to it
/// is announced.
///
/// Order and reentrancy, for one property on one thread:
/// - Observers are called in the order they were connected, each once per announced write.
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
/// Threads: a notifying property may be written from several threads when `Base` makes the value
/// itself safe to share (for example `AtomicGS`); each writer calls the observers on its own
/// thread, with the value it read back right after its write (which may already be another
/// writer's). Connecting and disconnecting are not synchronised: do them while no other thread
/// uses the property, for example before the threads start.
///
/// Cost: a property without observers pays one test of a null pointer per write and one pointer
/// of storage. With observers, a write also makes one copy of a class-type value when a
/// comparison is asked for (`NotifyOn::change`) or when an observer writes during notification.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/detail/traits.hpp"
#include "property/property.hpp"

namespace property {

/// When a `NotifyingGS` calls its observers.
enum class NotifyOn {
    everyWrite,  ///< after every write through the getter-setter, even one storing an equal value
    change,      ///< only after a write that left the value unequal (`!=`) to what it was before
};

template <class T, class Base, NotifyOn When>
class NotifyingGS;
class ScopedConnection;

namespace detail {

template <class T, class = void>
struct is_equality_comparable : std::false_type {};
template <class T>
struct is_equality_comparable<
    T, std::void_t<decltype(bool(std::declval<const T&>() == std::declval<const T&>()))>>
    : std::true_type {};

template <class T, NotifyOn When>
inline constexpr bool notifying_ok_v = std::is_copy_constructible_v<T> &&
                                       (When != NotifyOn::change ||
                                        is_equality_comparable<T>::value);

/// Hands out connection ids that are unique in the process, so a handle can never match a
/// connection of another property.
inline std::uint64_t nextConnectionId() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

/// One notification in progress on this thread. Frames of the notifications running on a thread
/// form a stack (an observer of one property may write another).
struct NotifyFrame {
    const void* list;
    NotifyFrame* outer;
    bool ended = false;  // a connection of `list` ended during this notification
};

inline thread_local NotifyFrame* innermostFrame = nullptr;

/// The frame of the notification of `list` running on this thread, or null.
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

/// The observers of one property, owned by it through a shared_ptr so that a ScopedConnection
/// (holding a weak_ptr) may safely outlive the property.
template <class T>
struct ObserverList : ObserverListBase {
    struct Entry {
        std::uint64_t id;
        std::function<void(const T&)> call;
        bool live = true;
    };

    ObserverList() noexcept : ObserverListBase(&disconnectThunk) {}

    static void disconnectThunk(ObserverListBase& list, std::uint64_t id) noexcept {
        static_cast<ObserverList&>(list).disconnect(id);
    }

    /// Ends connection `id`; does nothing if it is not one of this list's live connections.
    /// During a notification on this thread the entry is only marked, and removed when the
    /// notification ends, so the loop calling observers never sees an entry move or vanish.
    void disconnect(std::uint64_t id) noexcept {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& e = *entries[i];
            if (e.id == id && e.live) {
                if (NotifyFrame* f = frameOf(this)) {
                    e.live = false;
                    f->ended = true;
                } else {
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }

    bool connected(std::uint64_t id) const noexcept {
        for (const auto& e : entries) {
            if (e->id == id && e->live) {
                return true;
            }
        }
        return false;
    }

    void removeEnded() noexcept {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->live) {
                entries[kept++] = std::move(entries[i]);
            }
        }
        entries.resize(kept);
    }

    // Entries are individually allocated so that connecting during a notification (which may
    // reallocate the vector) never moves the observer being called.
    std::vector<std::unique_ptr<Entry>> entries;
};

/// The announcement of one write and of the writes observers make during it.
template <class T>
struct Announcement : NotifyFrame {
    const T* current = nullptr;  // the value being announced
    std::optional<T> held;       // owns *current when it is not the stored value itself
    std::vector<T> waiting;      // values written by observers, announced next, in order
    std::size_t nextWaiting = 0;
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
    template <class, class, NotifyOn>
    friend class NotifyingGS;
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
    template <class T, class Base, NotifyOn When>
    ScopedConnection(NotifyingGS<T, Base, When>& p, Connection c) : list(p.observers), conn(c) {}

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

/// A getter-setter that calls observers, registered with `onChange`, after each write through
/// `set` (and so through a property's constructor from a value and value assignment) and after
/// copy or move assignment from another property. `Base` is the getter-setter it builds on and
/// that stores the value (by default the one `Property<T>` would use); `When` chooses between
/// announcing every write and only those that change the value. See the file comment for order,
/// reentrancy, exceptions and threads.
///
/// Copying or moving a notifying property copies or moves its value, never its observers:
/// observers belong to the object they were connected to.
template <class T, class Base = default_gs_t<T>, NotifyOn When = NotifyOn::everyWrite>
class NotifyingGS : public Base {
    static_assert(std::is_copy_constructible_v<T>,
                  "NotifyingGS<T>: T must be copy-constructible, since a value written during a "
                  "notification is kept until its turn to be announced");
    static_assert(When != NotifyOn::change || detail::is_equality_comparable<T>::value,
                  "NotifyingGS<T, Base, NotifyOn::change> compares the old and new values with "
                  "==, which T lacks; give T an operator== or use NotifyOn::everyWrite");

    using List = detail::ObserverList<T>;
    friend class ScopedConnection;

public:
    /// Default-constructs `Base` (and so the value), with no observers.
    NotifyingGS() = default;

    /// Copies the value (through `Base`'s copy constructor), not the observers.
    NotifyingGS(const NotifyingGS& other) noexcept(std::is_nothrow_copy_constructible_v<Base>)
        : Base(static_cast<const Base&>(other)) {}

    /// Moves the value, not the observers: the new object has none and `other` keeps its own.
    NotifyingGS(NotifyingGS&& other) noexcept(std::is_nothrow_move_constructible_v<Base>)
        : Base(static_cast<Base&&>(other)) {}

    /// Copies `other`'s value with `Base`'s copy assignment, keeps this object's observers and
    /// announces the write to them. Returns `*this`.
    NotifyingGS& operator=(const NotifyingGS& other) {
        write([&] { static_cast<Base&>(*this) = static_cast<const Base&>(other); });
        return *this;
    }

    /// Moves `other`'s value in with `Base`'s move assignment and announces it, as above.
    NotifyingGS& operator=(NotifyingGS&& other) {
        write([&] { static_cast<Base&>(*this) = static_cast<Base&&>(other); });
        return *this;
    }

    ~NotifyingGS() = default;

    /// Stores `v` through `Base::set`, then announces the stored value.
    void set(const T& v) {
        write([&] { Base::set(v); });
    }

    /// Moves `v` in through `Base::set` (where `Base` takes a `T&&`), then announces.
    void set(T&& v) {
        write([&] { Base::set(std::move(v)); });
    }

    /// Connects `observer`, any callable taking `const T&` (a lambda, a function pointer, a
    /// `std::function`), to be called after later writes, after every observer connected
    /// before it. Returns the handle that `disconnect` takes. Amortised O(1); may throw
    /// `std::bad_alloc`.
    template <class F>
    Connection onChange(F&& observer) {
        constexpr bool callable = std::is_invocable_v<F&, const T&>;
        static_assert(callable,
                      "NotifyingGS::onChange: the observer must be callable with a const T&");
        if constexpr (callable) {
            if (!observers) {
                observers = std::make_shared<List>();
            }
            const std::uint64_t id = detail::nextConnectionId();
            observers->entries.push_back(
                std::make_unique<typename List::Entry>(typename List::Entry{
                    id, std::function<void(const T&)>(std::forward<F>(observer))}));
            return Connection(id);
        } else {
            return Connection();
        }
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
        if (observers) {
            observers->disconnect(c.id);
        }
    }

    /// True while connection `c` is one of this property's and has not ended.
    [[nodiscard]] bool connected(Connection c) const noexcept {
        return observers && observers->connected(c.id);
    }

private:
    // The stored value without a copy where the value is a class the getter-setter derives
    // from; a read through Base for primitive types, whose getter-setter holds it.
    decltype(auto) stored() const {
        if constexpr (std::is_class_v<T>) {
            return static_cast<const T&>(*this);
        } else {
            return Base::get();
        }
    }

    template <class Store>
    void write(Store&& store) {
        List* list = observers.get();
        if (list == nullptr || list->entries.empty()) {
            store();
            return;
        }
        // Non-null when an observer of this property, on this thread, is making this write.
        auto* running = static_cast<detail::Announcement<T>*>(detail::frameOf(list));
        if constexpr (std::is_class_v<T>) {
            // The announcement in progress may be handing out the stored value itself: keep a
            // copy of it for the observers still to be called.
            if (running != nullptr && running->current == std::addressof(stored())) {
                running->current = std::addressof(running->held.emplace(stored()));
            }
        }
        if constexpr (When == NotifyOn::change) {
            const T before(stored());
            store();
            if (stored() == before) {
                return;
            }
        } else {
            store();
        }
        if (running != nullptr) {
            running->waiting.push_back(T(stored()));
        } else {
            announce(*list);
        }
    }

    // Calls the observers with the stored value, then with each value written by observers
    // meanwhile, in order.
    void announce(List& list) {
        detail::Announcement<T> a;
        a.list = &list;
        a.outer = detail::innermostFrame;
        if constexpr (std::is_class_v<T>) {
            a.current = std::addressof(stored());
        } else {
            a.current = std::addressof(a.held.emplace(stored()));
        }
        struct Pop {
            detail::Announcement<T>& a;
            List& list;
            ~Pop() {
                detail::innermostFrame = a.outer;
                if (a.ended) {
                    list.removeEnded();
                }
            }
        } pop{a, list};
        detail::innermostFrame = &a;
        for (;;) {
            // Observers connected from here on wait for the next value.
            const std::size_t count = list.entries.size();
            for (std::size_t i = 0; i < count; ++i) {
                typename List::Entry& e = *list.entries[i];
                if (e.live) {
                    e.call(*a.current);
                }
            }
            if (a.nextWaiting == a.waiting.size()) {
                return;
            }
            a.current = std::addressof(a.held.emplace(std::move(a.waiting[a.nextWaiting++])));
        }
    }

    std::shared_ptr<List> observers;
};

namespace detail {
template <class T, class Base, NotifyOn When>
struct refuses_value<NotifyingGS<T, Base, When>>
    : std::bool_constant<!notifying_ok_v<T, When> || refuses_value<Base>::value> {};
}  // namespace detail

}  // namespace property
