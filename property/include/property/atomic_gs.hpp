#pragma once

/// \file
/// `AtomicGS<T>`: a getter-setter for arithmetic and enumeration types that holds its value in a
/// `std::atomic<T>`, so one property can be read and written from many threads:
///
///     property::Property<int, property::AtomicGS<int>> progress;
///     // any thread:
///     progress = 42;                // an atomic store
///     int seen = progress;          // an atomic load
///
/// Each read and each write is atomic on its own, and so are compound assignment and increments
/// (`++progress`, `progress += 5`): a read followed by a write (`p = p + 1`) is not, so two
/// threads doing that at once can lose an update.

#include <atomic>
#include <type_traits>

#include "property/detail/traits.hpp"
#include "property/property.hpp"
#include "property/thread_safe_gs.hpp"

namespace property {

namespace detail {
template <class T>
inline constexpr bool atomic_ok_v = is_primitive_v<T> && !is_cv_v<T>;
}  // namespace detail

/// Holds a `std::atomic<T>`: `get()` is an atomic load and `set()` an atomic store, both
/// sequentially consistent. A default-constructed one holds `T{}` (zero). Copying copies a
/// loaded value; the copy is a new, independent atomic.
template <class T>
class AtomicGS : public ThreadSafeGS {
    static_assert(!std::is_class_v<T>,
                  "AtomicGS<T> is for arithmetic and enumeration types: a class-type property "
                  "is written through its value's own interface (p.append(...), a T& bound to "
                  "it) as well as through set, and those writes could never be made atomic; "
                  "guard a class value with a mutex of your own");
    static_assert(std::is_class_v<T> || detail::atomic_ok_v<T>,
                  "AtomicGS<T>: T must be a plain (not const or volatile) arithmetic or "
                  "enumeration type");
    using Stored = std::conditional_t<detail::is_primitive_v<T>, T, int>;

public:
    /// Holds zero.
    constexpr AtomicGS() noexcept = default;

    /// Holds a value loaded from `other`.
    AtomicGS(const AtomicGS& other) noexcept : value(other.get()) {}

    /// Stores a value loaded from `other`. Returns `*this`.
    AtomicGS& operator=(const AtomicGS& other) noexcept {
        set(other.get());
        return *this;
    }

    ~AtomicGS() = default;

    /// Returns the value, read with an atomic load.
    [[nodiscard]] T get() const noexcept { return value.load(); }

    /// Stores `v` with an atomic store.
    void set(T v) noexcept { value.store(v); }

private:
    friend struct detail::Update<T, AtomicGS>;
    std::atomic<Stored> value{Stored{}};
};

namespace detail {
template <class T>
struct refuses_value<AtomicGS<T>> : std::bool_constant<!atomic_ok_v<T>> {};

/// Compound assignment and increments of an atomic property: a compare-and-exchange loop, so
/// that concurrent ones lose no update.
template <class T>
struct Update<T, AtomicGS<T>> {
    static constexpr bool atomic = true;

    template <class Change>
    static T update(AtomicGS<T>& gs, Change change) noexcept(noexcept(change(T{}))) {
        T before = gs.value.load();
        while (!gs.value.compare_exchange_weak(before, change(before))) {
        }
        return before;
    }
};
}  // namespace detail

}  // namespace property
