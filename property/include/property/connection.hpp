#pragma once

/// \file
/// Connection handles: `Connection`, a copyable name for one observer of one notifying property,
/// and `ScopedConnection`, which owns one and ends it when destroyed. Neither depends on the
/// value type.
///
/// Rules kept here:
/// - Handles are unique in the process (ids are handed out in blocks per thread, so making one
///   takes no atomic operation), so a handle never ends an observer of another property.
/// - A scoped connection may outlive its property: the property's observer list tells the
///   scoped connection owning an observer when that observer ends (disconnected, or the
///   property destroyed) or another scoped connection takes it, and a scoped connection that
///   owns nothing does nothing and hands out no handle.
/// - Ending a connection may destroy the scoped connection that owned it (its observer's
///   callable may keep it alive): reset touches nothing of itself afterwards.
/// - Like connecting and disconnecting, nothing here is synchronised between threads.

#include <atomic>
#include <cstdint>
#include <utility>

#include "property/detail/config.hpp"

namespace property {

class Connection;
class ScopedConnection;

namespace detail {

/// Makes and reads connection handles; only the observer list uses it.
struct ConnectionAccess;

/// Picks the constructor of a scoped connection that its observer list connects.
struct Connecting {};

struct ObserverListBase;

/// What a ScopedConnection does to the observer list it owns a connection of, whatever its value
/// type: one table per kind of list.
struct ObserverListOps {
    void (*end)(ObserverListBase&, std::uint64_t id) noexcept;  // ends the connection `id`
    // tells the observer of connection `id` which scoped connection owns it now
    void (*rehome)(ObserverListBase&, std::uint64_t id, ScopedConnection* owner) noexcept;
};

/// The part of an observer list a ScopedConnection needs, independent of the value type.
struct ObserverListBase {
    explicit ObserverListBase(const ObserverListOps* o) noexcept : ops(o) {}
    const ObserverListOps* ops;
};

/// A connection id never handed out before in this process, never 0. Each thread takes a block
/// of 65536 ids from a shared counter and hands out all of them but the first, whose low bits
/// are 0: reaching it marks the block used up, so one thread-local counter is all it keeps.
inline std::uint64_t nextConnectionId() noexcept {
    constexpr std::uint64_t block = std::uint64_t{1} << 16;
    static std::atomic<std::uint64_t> blocks{0};
    thread_local std::uint64_t next = 0;
    if ((next & (block - 1)) == 0) {
        next = blocks.fetch_add(1, std::memory_order_relaxed) * block + 1;
    }
    return next++;
}

}  // namespace detail

/// A copyable handle to one observer of one property, returned by `NotifyingGS::onChange` and
/// `onWrite`, and ended by `NotifyingGS::disconnect`. A default-constructed handle refers to no
/// observer. Handles are unique within the process, so a handle never ends an observer of
/// another property.
class Connection {
public:
    constexpr Connection() noexcept = default;

    /// True unless default-constructed (says nothing about whether the observer is still
    /// connected: ask the property with `connected`).
    constexpr explicit operator bool() const noexcept { return id != 0; }

    friend constexpr bool operator==(Connection a, Connection b) noexcept { return a.id == b.id; }
    friend constexpr bool operator!=(Connection a, Connection b) noexcept { return a.id != b.id; }

private:
    friend struct detail::ConnectionAccess;
    friend class ScopedConnection;
    constexpr explicit Connection(std::uint64_t i) noexcept : id(i) {}
    std::uint64_t id = 0;
};

template <class T, class Base>
class NotifyingGS;

/// Owns one connection and ends it when destroyed (or reset). Movable, not copyable. Safe to
/// outlive its property: it then does nothing. A connection is owned by at most one scoped
/// connection at a time.
class ScopedConnection {
public:
    /// Owns nothing.
    ScopedConnection() noexcept = default;

    /// Takes over `c`, a connection of `p`. Owns nothing if `c` is not connected to `p`.
    template <class T, class Base>
    ScopedConnection(NotifyingGS<T, Base>& p, Connection c) noexcept {
        p.notifyingObservers.adopt(c, *this);
    }

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    ScopedConnection(ScopedConnection&& other) noexcept { take(other); }

    /// Ends the connection it owns, then takes over `other`'s.
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }

    ~ScopedConnection() { reset(); }

    /// Ends the connection now, if it is still connected; afterwards owns nothing.
    void reset() noexcept {
        const Connection c = std::exchange(conn, Connection());
        if (detail::ObserverListBase* l = std::exchange(list, nullptr)) {
            l->ops->end(*l, c.id);  // may destroy this scoped connection: the last thing done
        }
    }

    /// Gives up ownership without ending the connection. Returns its handle (default-constructed
    /// if it owned none).
    Connection release() noexcept {
        if (detail::ObserverListBase* l = std::exchange(list, nullptr)) {
            l->ops->rehome(*l, conn.id, nullptr);
        }
        return std::exchange(conn, Connection());
    }

    /// The handle of the connection it owns (default-constructed if none).
    Connection connection() const noexcept { return conn; }

private:
    friend struct detail::ConnectionAccess;

    /// Owns the connection that `connect(*this)` makes, if any: the observer list makes it owned
    /// as it connects, with no search for it afterwards.
    template <class Connect>
    // connect_disconnect/property_scoped: clang++ calls it out of line otherwise (1.6x, not 1.2x)
    PROPERTY_DETAIL_ALWAYS_INLINE ScopedConnection(detail::Connecting /*tag*/, Connect& connect) {
        connect(*this);
    }

    void take(ScopedConnection& other) noexcept {
        list = std::exchange(other.list, nullptr);
        conn = std::exchange(other.conn, Connection());
        if (list != nullptr) {
            list->ops->rehome(*list, conn.id, this);
        }
    }

    detail::ObserverListBase* list = nullptr;  // null once the connection has ended
    Connection conn;
};

namespace detail {

struct ConnectionAccess {
    static constexpr Connection make(std::uint64_t id) noexcept { return Connection(id); }
    static constexpr std::uint64_t id(Connection c) noexcept { return c.id; }
    /// Makes `s` own connection `c` of `list`.
    static void own(ScopedConnection& s, ObserverListBase& list, Connection c) noexcept {
        s.list = &list;
        s.conn = c;
    }
    /// Tells `s` that its connection has ended, or that another scoped connection owns it now:
    /// `s` owns nothing, and forgets the handle.
    static void orphan(ScopedConnection& s) noexcept {
        s.list = nullptr;
        s.conn = Connection();
    }
    /// A scoped connection owning the connection that `connect(s)` makes of it (none if
    /// `connect` makes none; nothing if it throws).
    template <class Connect>
    // connect_disconnect/property_scoped: clang++ calls it out of line otherwise (1.6x, not 1.2x)
    PROPERTY_DETAIL_ALWAYS_INLINE static ScopedConnection scoped(Connect&& connect) {
        return ScopedConnection(Connecting{}, connect);
    }
};

}  // namespace detail

}  // namespace property
