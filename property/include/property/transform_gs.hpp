#pragma once

/// \file
/// `TransformGS<T, F, Base>`: a getter-setter that stores `F{}(v)` instead of `v` on every write
/// made through `set`, and so through a property's constructor from a value and value
/// assignment. Use it to clamp, trim or normalise values as they come in:
///
///     struct Clamp0To100 {
///         constexpr int operator()(int v) const { return v < 0 ? 0 : v > 100 ? 100 : v; }
///     };
///     property::Property<int, property::TransformGS<int, Clamp0To100>> percent(150);  // 100

#include <type_traits>
#include <utility>

#include "property/detail/traits.hpp"
#include "property/property.hpp"

namespace property {

namespace detail {
template <class T, class F>
inline constexpr bool transform_ok_v =
    std::is_default_constructible_v<F>&& std::is_invocable_r_v<T, F, const T&>;
}  // namespace detail

/// Stores `F{}(v)` on every write through `set`, then hands the result to `Base`, the
/// getter-setter it builds on (by default the one `Property<T>` would use, so class and
/// primitive types both work). Reads are `Base`'s. It adds no storage: `F` is made afresh for
/// each write and never kept.
///
/// Writes that bypass `set` (copy assignment from another property, the value's own operations,
/// a `T&` bound to a class-type property) are not transformed.
template <class T, class F, class Base = default_gs_t<T>>
class TransformGS : public Base {
    static_assert(std::is_default_constructible_v<F>,
                  "TransformGS<T, F>: F must be a default-constructible callable type, made as "
                  "F{} on every write: a struct with operator(), or (from C++20) the type of a "
                  "lambda that captures nothing");
    static_assert(!std::is_default_constructible_v<F> || std::is_invocable_r_v<T, F, const T&>,
                  "TransformGS<T, F>: F{}(v) must accept a const T& and return the value to "
                  "store (something convertible to T)");

public:
    /// Default-constructs `Base` (and so the value); `F` is not called.
    constexpr TransformGS() = default;

    /// Constructs `Base` in place from `F{}(v)`, `v` being the value made from `args` (or the
    /// argument itself, where it is a `T`): for value types without a default constructor.
    template <class... Args, std::enable_if_t<std::is_constructible_v<T, Args&&...> &&
                                                  std::is_constructible_v<Base, std::in_place_t, T>,
                                              int> = 0>
    constexpr explicit TransformGS(std::in_place_t /*tag*/, Args&&... args)
        : Base(std::in_place, F{}(detail::value_from<T>(std::forward<Args>(args)...))) {}

    /// Stores `F{}(v)` through `Base::set`.
    constexpr void set(const T& v) noexcept(noexcept(std::declval<Base&>().set(F{}(v)))) {
        Base::set(F{}(v));
    }

    /// Stores `F{}(std::move(v))` through `Base::set`, so `F` may take its argument by value and
    /// work on it in place, and `Base` may move the result in.
    constexpr void set(T&& v) noexcept(noexcept(std::declval<Base&>().set(F{}(std::move(v))))) {
        Base::set(F{}(std::move(v)));
    }

    /// Where `Base` validates (a `ValidatingGS`): hands `F{}(v)` to `Base::trySet`, and returns
    /// whether it was stored.
    template <class B = Base, class = decltype(std::declval<B&>().trySet(std::declval<T>()))>
    constexpr bool trySet(const T& v) noexcept(noexcept(std::declval<B&>().trySet(F{}(v)))) {
        return Base::trySet(F{}(v));
    }

    /// As above, with `F{}(std::move(v))`.
    template <class B = Base, class = decltype(std::declval<B&>().trySet(std::declval<T>()))>
    constexpr bool trySet(T&& v) noexcept(noexcept(std::declval<B&>().trySet(F{}(std::move(v))))) {
        return Base::trySet(F{}(std::move(v)));
    }
};

namespace detail {
template <class T, class F, class Base>
struct refuses_value<TransformGS<T, F, Base>>
    : std::bool_constant<!transform_ok_v<T, F> || refuses_value<Base>::value> {};

/// Value assignment transforms first, then assigns the result as `Base` does, so the copy to
/// return is made from the transformed value before anything is stored.
template <class T, class F, class Base>
struct Assign<T, TransformGS<T, F, Base>> {
    template <class Arg>
    static constexpr T assign(TransformGS<T, F, Base>& gs, Arg&& v) noexcept(
        noexcept(Assign<T, Base>::assign(std::declval<Base&>(), T(F{}(std::declval<Arg>()))))) {
        decltype(auto) stored = F{}(std::forward<Arg>(v));
        using Stored = decltype(stored);
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<Stored>>, T>) {
            return Assign<T, Base>::assign(gs, static_cast<Stored&&>(stored));
        } else {
            return Assign<T, Base>::assign(gs, T(static_cast<Stored&&>(stored)));
        }
    }
};

/// Over an atomic `Base`, compound assignment and increments are `Base`'s atomic update with the
/// transform applied to the new value.
template <class T, class F, class Base>
struct Update<T, TransformGS<T, F, Base>> {
    static constexpr bool atomic = Update<T, Base>::atomic;

    template <class Change>
    static T update(TransformGS<T, F, Base>& gs, Change change) noexcept(
        noexcept(Update<T, Base>::update(gs, change)) && noexcept(T(F{}(change(T{}))))) {
        return Update<T, Base>::update(gs, [&change](T v) { return T(F{}(change(v))); });
    }
};
}  // namespace detail

}  // namespace property
