#pragma once

/// \file
/// `ValidatingGS<T, Check, On, Base>`: a getter-setter that checks every value written through
/// `set` with `Check{}(v)` and stores only the values that pass. What a failed check does is the
/// user's choice, `On`: keep the old value, throw `InvalidValue<T>`, or assert in debug builds.
/// `trySet(v)` stores `v` if it passes and returns whether it did, whatever `On` says.
///
///     struct NonNegative {
///         constexpr bool operator()(int v) const { return v >= 0; }
///     };
///     using Count = property::Property<int,
///         property::ValidatingGS<int, NonNegative, property::OnInvalid::throwError>>;
///     Count c(3);
///     c = -1;              // throws property::InvalidValue<int>; c is still 3
///     bool ok = c.trySet(-1);  // false; c is still 3, nothing thrown

#include <cassert>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "property/detail/traits.hpp"
#include "property/property.hpp"

namespace property {

/// What a `ValidatingGS` does with a value that fails its check. In every case the old value
/// stays and nothing below the validation runs (so nothing is announced).
enum class OnInvalid {
    reject,         ///< the write does nothing
    throwError,     ///< throws `InvalidValue<T>`, which holds the value (if it can be copied)
    assertInDebug,  ///< `assert` fails in debug builds; with `NDEBUG`, as `reject`
};

/// Thrown by a `ValidatingGS` with `OnInvalid::throwError` for a value that fails its check.
/// `what()` shows the value where `T` can be written to a `std::ostream` (text in quotes);
/// `value()` returns it where `T` is copy-constructible. An exception of a move-only `T` holds
/// no value: the rejected one stays with the code that wrote it (`set(T&&)` leaves it as it was).
/// Copying never throws (the value is shared between copies).
template <class T>
class InvalidValue : public std::invalid_argument {
public:
    /// Holds a copy of `v`, where `T` is copy-constructible.
    explicit InvalidValue(const T& v) : std::invalid_argument(describe(v)), rejected(keep(v)) {}

    /// The value that failed the check.
    [[nodiscard]] const T& value() const noexcept {
        static_assert(std::is_copy_constructible_v<T>,
                      "InvalidValue<T>::value(): T cannot be copied, so the exception holds no "
                      "value; the rejected value is still the writer's (set(T&&) leaves it as it "
                      "was)");
        return *rejected;
    }

private:
    template <class V, class = void>
    struct Streamable : std::false_type {};
    template <class V>
    struct Streamable<
        V, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const V&>())>>
        : std::true_type {};

    static std::string describe(const T& v) {
        std::ostringstream text;
        text << "property::ValidatingGS: ";
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            text << "the value \"" << std::string_view(v) << "\" fails the check";
        } else if constexpr (Streamable<T>::value) {
            text << "the value " << v << " fails the check";
        } else {
            text << "a value fails the check";
        }
        return text.str();
    }

    static std::shared_ptr<const T> keep(const T& v) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_shared<const T>(v);
        } else {
            static_cast<void>(v);
            return nullptr;
        }
    }

    std::shared_ptr<const T> rejected;  // null where T cannot be copied
};

namespace detail {
template <class T, class Check>
inline constexpr bool validation_ok_v =
    std::is_default_constructible_v<Check>&& std::is_invocable_r_v<bool, Check, const T&>;

template <class T, class Check>
inline constexpr bool nothrow_check_v =
    validation_ok_v<T, Check>&& std::is_nothrow_invocable_r_v<bool, Check, const T&>;

/// True when `v` may be stored; otherwise handles the failure as `On` says (and returns false
/// where that returns at all).
template <class T, class Check, OnInvalid On>
constexpr bool passes(const T& v) noexcept(On != OnInvalid::throwError &&
                                           nothrow_check_v<T, Check>) {
    const bool ok = Check{}(v);
    if constexpr (On == OnInvalid::throwError) {
        if (!ok) {
            // cppcheck-suppress throwInNoexceptFunction ; not noexcept when On is throwError
            throw InvalidValue<T>(v);
        }
    } else if constexpr (On == OnInvalid::assertInDebug) {
        assert(ok && "property::ValidatingGS: a value written fails the check");
    }
    return ok;
}

/// `v`, once checked as `passes` checks it: the value a validated property is constructed with
/// where the value type has no default constructor.
template <class T, class Check, OnInvalid On, class V>
constexpr V&& checked(V&& v) noexcept(noexcept(passes<T, Check, On>(std::declval<const T&>()))) {
    static_cast<void>(passes<T, Check, On>(std::as_const(v)));
    return std::forward<V>(v);
}
}  // namespace detail

/// Checks every value written through `set` (and so through a property's constructor from a
/// value and value assignment) with `Check{}(v)`, and hands only the values that pass to `Base`,
/// the getter-setter it builds on (by default the one `Property<T>` would use). A value that
/// fails is handled as `On` says, and `Base` is not called: the old value stays, and a
/// `NotifyingGS` below announces nothing. Reads are `Base`'s. It adds no storage: `Check` is made
/// afresh for each write and never kept.
///
/// The value checked is the one that reaches this getter-setter: under a `TransformGS`
/// (`TransformGS<T, F, ValidatingGS<...>>`) the transformed value, above one
/// (`ValidatingGS<T, Check, On, TransformGS<T, F>>`) the value as given.
///
/// Writes that bypass `set` (copy assignment from another property, the value's own operations,
/// a `T&` bound to a class-type property) are not checked, and neither is the value a property
/// starts with before any write (`T{}`).
template <class T, class Check, OnInvalid On, class Base = default_gs_t<T>>
class ValidatingGS : public Base {
    static_assert(std::is_default_constructible_v<Check>,
                  "ValidatingGS<T, Check>: Check must be a default-constructible callable type, "
                  "made as Check{} on every write: a struct with operator(), or (from C++20) the "
                  "type of a lambda that captures nothing");
    static_assert(!std::is_default_constructible_v<Check> ||
                      std::is_invocable_r_v<bool, Check, const T&>,
                  "ValidatingGS<T, Check>: Check{}(v) must accept a const T& and return whether "
                  "the value may be stored (something convertible to bool)");

public:
    /// Default-constructs `Base` (and so the value); `Check` is not called.
    constexpr ValidatingGS() = default;

    /// Constructs `Base` in place from the value made from `args` (or the argument itself, where
    /// it is a `T`), once `Check{}(v)` has seen it: for value types without a default
    /// constructor. A value that fails is handled as `On` says, except that there is no old
    /// value to keep: `throwError` throws and `assertInDebug` asserts, while `reject` (and
    /// `assertInDebug` with `NDEBUG`) holds it, as the one value the property can start with.
    template <class... Args,
              std::enable_if_t<std::is_constructible_v<T, Args&&...> &&
                                   std::is_constructible_v<Base, std::in_place_t,
                                                           detail::value_from_t<T, Args&&...>>,
                               int> = 0>
    constexpr explicit ValidatingGS(std::in_place_t /*tag*/, Args&&... args)
        : Base(std::in_place,
               detail::checked<T, Check, On>(detail::value_from<T>(std::forward<Args>(args)...))) {}

    /// Stores `v` through `Base::set` if `Check{}(v)` holds; otherwise does what `On` says.
    constexpr void set(const T& v) noexcept(On != OnInvalid::throwError &&
                                            detail::nothrow_check_v<T, Check> &&
                                            detail::nothrow_set<Base, const T&>::value) {
        if (detail::passes<T, Check, On>(v)) {
            Base::set(v);
        }
    }

    /// As above, moving `v` in where `Base` can; a rejected `v` is left as it was.
    constexpr void set(T&& v) noexcept(On != OnInvalid::throwError &&
                                       detail::nothrow_check_v<T, Check> &&
                                       detail::nothrow_set<Base, T&&>::value) {
        if (detail::passes<T, Check, On>(v)) {
            Base::set(std::move(v));
        }
    }

    /// Stores `v` through `Base::set` if `Check{}(v)` holds. Returns whether it did. A rejected
    /// value neither throws nor asserts, whatever `On` says; exceptions from `Check` or
    /// `Base::set` propagate.
    constexpr bool trySet(const T& v) noexcept(
        detail::nothrow_check_v<T, Check>&& detail::nothrow_set<Base, const T&>::value) {
        if (!Check{}(v)) {
            return false;
        }
        Base::set(v);
        return true;
    }

    /// As above, moving `v` in where `Base` can; a rejected `v` is left as it was.
    constexpr bool trySet(T&& v) noexcept(
        detail::nothrow_check_v<T, Check>&& detail::nothrow_set<Base, T&&>::value) {
        if (!Check{}(std::as_const(v))) {
            return false;
        }
        Base::set(std::move(v));
        return true;
    }
};

namespace detail {
template <class T, class Check, OnInvalid On, class Base>
struct refuses_value<ValidatingGS<T, Check, On, Base>>
    : std::bool_constant<!validation_ok_v<T, Check> || refuses_value<Base>::value> {};

/// Value assignment checks first, then assigns as `Base` does (which copies before it stores);
/// a rejected value leaves the old one, and a copy of that is returned.
template <class T, class Check, OnInvalid On, class Base>
struct Assign<T, ValidatingGS<T, Check, On, Base>> {
    template <class Arg>
    static constexpr T assign(ValidatingGS<T, Check, On, Base>& gs, Arg&& v) {
        if (passes<T, Check, On>(std::as_const(v))) {
            return Assign<T, Base>::assign(gs, std::forward<Arg>(v));
        }
        return gs.get();
    }
};

/// Over an atomic `Base`, compound assignment and increments stay one atomic step whose result is
/// checked; one that fails is handled as `On` says and is never handed to `Base`, so nothing below
/// stores or announces it. The result is checked before `Base`'s update starts, against the value
/// read then, and again inside it: where another thread's write came between and the result
/// fails there, the update is left (by an exception caught here) and the step starts again.
template <class T, class Check, OnInvalid On, class Base>
struct Update<T, ValidatingGS<T, Check, On, Base>> {
    static constexpr bool atomic = Update<T, Base>::atomic;

    /// Leaves `Base`'s update, storing nothing, for a result that fails inside it.
    struct Refused {};

    template <class Change>
    static T update(ValidatingGS<T, Check, On, Base>& gs, Change change) {
        for (;;) {
            const T seen = gs.get();
            if (!passes<T, Check, On>(change(seen))) {
                return seen;
            }
            try {
                return Update<T, Base>::update(gs, [&change](T v) {
                    const T next = change(v);
                    if (!passes<T, Check, On>(next)) {
                        throw Refused{};
                    }
                    return next;
                });
            } catch (const Refused&) {
                // Checked again against the value another thread left.
            }
        }
    }
};
}  // namespace detail

}  // namespace property
