#pragma once

/// \file
/// `Box<T>`: a scalar wrapped in a class, so that the generic class-type `Property` can hold it
/// by derivation. A box converts implicitly to its value, so boxes take part in arithmetic:
///
///     property::Property<property::Box<int>> count(property::Box<int>(2));
///     int twice = 2 * count;  // 4

#include <type_traits>

#include "property/detail/traits.hpp"
#include "property/property.hpp"

namespace property {

/// A scalar value (arithmetic, enumeration or pointer) in a class. A default-constructed box
/// holds `T{}` (zero or null), so no read is ever undefined.
template <class T>
class Box {
    static_assert(std::is_scalar_v<T> && !detail::is_cv_v<T>,
                  "Box<T> holds a scalar (arithmetic, enumeration or pointer) type; class types "
                  "can be used as Property<T> directly");
    using Stored = std::conditional_t<std::is_scalar_v<T>, T, int>;

public:
    /// Holds zero.
    constexpr Box() noexcept = default;

    /// Holds `v`.
    constexpr Box(const T& v) noexcept { set(v); }

    /// Returns a copy of the value.
    [[nodiscard]] constexpr T get() const noexcept { return value; }

    /// Stores `v`.
    constexpr void set(const T& v) noexcept { value = v; }

    /// Returns `get()`.
    constexpr operator T() const noexcept { return get(); }

private:
    Stored value{};
};

}  // namespace property
