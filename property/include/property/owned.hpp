#pragma once

/// \file
/// `Owned<Owner, T, GS>`: a property that everyone can read and only its owning class can write.
///
///     class Account {
///     public:
///         property::Owned<Account, int> balance;   // anyone reads: int b = account.balance;
///         void deposit(int amount) { balance = balance + amount; }  // only Account writes
///     };
///     account.balance = 5;  // error: 'operator=' is a private member of Owned<Account, int>
///
/// The property's own writes (`set`, `trySet` where the getter-setter validates, `modify`, value
/// assignment, copy and move assignment, and so `std::swap`, compound assignment and increments,
/// which are writes through the getter-setter for class types too)
/// compile only in the owner's member functions, the classes nested in it and the lambdas
/// written there; `from_json`, which any code may call, is refused. Reads, and everything else
/// the getter-setter offers (connecting observers to a `NotifyingGS`, for example), are public.
///
/// What it does not close: a class-type property is its value, so outside the owner the value's
/// own named modifying operations (`name.append(...)`, `name.clear()`) and a `T&` bound to it
/// still write, bypassing the getter-setter as they always do; and a conversion to the base
/// `Property<T, GS>&` writes through it, deliberate (`static_cast`) or not (an `Owned` binds to
/// a function's `Property<T, GS>&` parameter, of a template too). C++ cannot refuse that
/// binding and keep reads through `const Property<T, GS>&`: access to a base is the same for
/// both. A primitive property has no way in but that conversion, so outside its owner it is
/// read-only unless converted.

#include <type_traits>
#include <utility>

#include "property/detail/traits.hpp"
#include "property/property.hpp"

namespace property {

namespace detail {
template <class GS, class V, class = void>
struct has_try_set : std::false_type {};
template <class GS, class V>
struct has_try_set<GS, V, std::void_t<decltype(std::declval<GS&>().trySet(std::declval<V>()))>>
    : std::true_type {};
}  // namespace detail

/// A `Property<T, GS>` whose writes compile only inside `Owner`, a class type. Derives publicly
/// from `Property<T, GS>`, adds no storage, and offers every read of it.
template <class Owner, class T, class GS = default_gs_t<T>>
class Owned : public Property<T, GS> {
    static_assert(std::is_class_v<Owner>,
                  "Owned<Owner, T>: Owner must be the class that holds the property and alone "
                  "may write it (declare the member as Owned<MyClass, T> inside class MyClass)");

    // The name Property uses for the same alias, so it hides no more of T's member names.
    using AssignResult = detail::assign_result_t<T, Owned>;

public:
    /// Default-constructs the property.
    Owned() = default;

    /// Constructs the property from a value, through `GS::set`; construction is not a write to
    /// an existing value, so it is public (the owner's member initialisers use it).
    using Property<T, GS>::Property;

    /// Copies or moves the value as `Property<T, GS>` does.
    Owned(const Owned&) = default;
    Owned(Owned&&) = default;  // NOLINT(performance-noexcept-move-constructor): as GS's
    ~Owned() = default;

    // Comparisons with a value, as Property<T, GS>'s. Redeclared for Owned so that they are exact
    // matches, and so better than a value type's own operator templates that take any operand
    // (std::optional's would otherwise take an Owned as the value to compare with).
    // clang-format off
    // NOLINTBEGIN(bugprone-macro-parentheses): `op` is an operator token, not an expression.
#define PROPERTY_DETAIL_OWNED_COMPARISONS(op, Op)                                                \
    friend constexpr bool operator op(                                                           \
        const Owned& a, const detail::compared_t<detail::Op, T, T, 1>& b)                        \
        noexcept(std::is_nothrow_invocable_v<detail::Op, const T&, const T&>) {                  \
        return static_cast<const T&>(a) op b;                                                    \
    }                                                                                            \
    friend constexpr bool operator op(                                                           \
        const detail::compared_t<detail::Op, T, T, 1>& a, const Owned& b)                        \
        noexcept(std::is_nothrow_invocable_v<detail::Op, const T&, const T&>) {                  \
        return a op static_cast<const T&>(b);                                                    \
    }
    PROPERTY_DETAIL_OWNED_COMPARISONS(==, Equal)
    PROPERTY_DETAIL_OWNED_COMPARISONS(!=, NotEqual)
    PROPERTY_DETAIL_OWNED_COMPARISONS(<, Less)
    PROPERTY_DETAIL_OWNED_COMPARISONS(<=, LessEqual)
    PROPERTY_DETAIL_OWNED_COMPARISONS(>, Greater)
    PROPERTY_DETAIL_OWNED_COMPARISONS(>=, GreaterEqual)
#undef PROPERTY_DETAIL_OWNED_COMPARISONS
    // NOLINTEND(bugprone-macro-parentheses)
    // clang-format on

private:
    friend Owner;

    // Every write of the property is a private member, so it compiles only where Owner's
    // private members do. Each is declared here, with the comment that a compiler shows when
    // it refuses a write, rather than brought in with `using`, so that the message names
    // Owned<Owner, ...>.

    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): Property's assignment handles it
    Owned& operator=(const Owned&) = default;  // only Owner writes an Owned<Owner, T>
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): as GS's
    Owned& operator=(Owned&&) = default;  // only Owner writes an Owned<Owner, T>

    /// `Property<T, GS>`'s value assignment: returns a copy of the stored value for copyable
    /// class types and the property itself for primitive and move-only types.
    constexpr AssignResult operator=(const T& v)  // only Owner writes an Owned<Owner, T>
        noexcept(noexcept(std::declval<Property<T, GS>&>() = std::declval<const T&>())) {
        if constexpr (detail::assign_returns_copy_v<T>) {
            return Property<T, GS>::operator=(v);
        } else {
            Property<T, GS>::operator=(v);
            return *this;
        }
    }

    constexpr AssignResult operator=(T&& v)  // only Owner writes an Owned<Owner, T>
        noexcept(noexcept(std::declval<Property<T, GS>&>() = std::declval<T&&>())) {
        if constexpr (detail::assign_returns_copy_v<T>) {
            return Property<T, GS>::operator=(std::move(v));
        } else {
            Property<T, GS>::operator=(std::move(v));
            return *this;
        }
    }

    /// `Property<T, GS>`'s assignment from other types (a `std::string_view` for a string,
    /// another class type that converts to `T`).
    template <class U, std::enable_if_t<detail::assigns_other_v<U, T, Owned>, int> = 0>
    constexpr AssignResult operator=(U&& v) {  // only Owner writes an Owned<Owner, T>
        return *this = detail::value_assigned<T>(std::forward<U>(v));
    }

    // The comments a compiler shows must stay on the line of the name.
    // clang-format off

    /// `Property<T, GS>`'s assignment from a braced list, where the value type takes one.
    constexpr AssignResult operator=(detail::braced_list_t<T> list) { // only Owner writes an Owned<Owner, T>
        return *this = T(list);
    }

    /// `Property<T, GS>`'s `p = {}` (class types other than those): assigns `T{}`.
    constexpr AssignResult operator=(detail::empty_braces_t<T>) { // only Owner writes an Owned<Owner, T>
        return *this = T{};
    }
    // clang-format on

    /// `GS::set`.
    constexpr void set(const T& v)  // only Owner writes an Owned<Owner, T>
        noexcept(detail::nothrow_set<GS, const T&>::value) {
        Property<T, GS>::set(v);
    }

    constexpr void set(T&& v)  // only Owner writes an Owned<Owner, T>
        noexcept(detail::nothrow_set<GS, T&&>::value) {
        Property<T, GS>::set(std::move(v));
    }

    /// `Property<T, GS>::modify`: an in-place edit through the getter-setter.
    template <class Fn>
    constexpr void modify(Fn&& fn)  // only Owner writes an Owned<Owner, T>
        noexcept(noexcept(std::declval<Property<T, GS>&>().modify(std::forward<Fn>(fn)))) {
        Property<T, GS>::modify(std::forward<Fn>(fn));
    }

    /// `GS::trySet`, where the getter-setter validates.
    template <class G = GS, std::enable_if_t<detail::has_try_set<G, const T&>::value, int> = 0>
    constexpr bool trySet(const T& v)  // only Owner writes an Owned<Owner, T>
        noexcept(noexcept(std::declval<G&>().trySet(v))) {
        return Property<T, GS>::trySet(v);
    }

    template <class G = GS, std::enable_if_t<detail::has_try_set<G, T&&>::value, int> = 0>
    constexpr bool trySet(T&& v)  // only Owner writes an Owned<Owner, T>
        noexcept(noexcept(std::declval<G&>().trySet(std::move(v)))) {
        return Property<T, GS>::trySet(std::move(v));
    }

    // Compound assignment and increments, where the property has them (each one write through
    // the getter-setter). They are members so that, for an Owned, they are better matches than
    // the property's own and the value's.
    // clang-format off
    // NOLINTBEGIN(bugprone-macro-parentheses): `op` is an operator token, not an expression.
#define PROPERTY_DETAIL_OWNED_COMPOUND(op)                                                       \
    template <class U, class P = Property<T, GS>,                                                \
              class = decltype(std::declval<P&>() op std::declval<const U&>())>                  \
    constexpr Owned& operator op(const U& u) /* only Owner writes an Owned<Owner, T> */          \
        noexcept(noexcept(std::declval<P&>() op u)) {                                            \
        static_cast<P&>(*this) op u;                                                             \
        return *this;                                                                            \
    }                                                                                            \
    template <class P = Property<T, GS>,                                                         \
              class = decltype(std::declval<P&>() op std::declval<detail::braced_list_t<T>>())>  \
    constexpr Owned& operator op(detail::braced_list_t<T> list) /* only Owner writes an Owned<Owner, T> */ \
        noexcept(noexcept(std::declval<P&>() op list)) {                                         \
        static_cast<P&>(*this) op list;                                                          \
        return *this;                                                                            \
    }
    PROPERTY_DETAIL_OWNED_COMPOUND(+=)
    PROPERTY_DETAIL_OWNED_COMPOUND(-=)
    PROPERTY_DETAIL_OWNED_COMPOUND(*=)
    PROPERTY_DETAIL_OWNED_COMPOUND(/=)
    PROPERTY_DETAIL_OWNED_COMPOUND(%=)
    PROPERTY_DETAIL_OWNED_COMPOUND(&=)
    PROPERTY_DETAIL_OWNED_COMPOUND(|=)
    PROPERTY_DETAIL_OWNED_COMPOUND(^=)
    PROPERTY_DETAIL_OWNED_COMPOUND(<<=)
    PROPERTY_DETAIL_OWNED_COMPOUND(>>=)
#undef PROPERTY_DETAIL_OWNED_COMPOUND

#define PROPERTY_DETAIL_OWNED_STEP(op)                                                           \
    template <class P = Property<T, GS>, class = decltype(op std::declval<P&>())>                \
    constexpr Owned& operator op() /* only Owner writes an Owned<Owner, T> */                    \
        noexcept(noexcept(op std::declval<P&>())) {                                              \
        op static_cast<P&>(*this);                                                               \
        return *this;                                                                            \
    }                                                                                            \
    template <class P = Property<T, GS>>                                                         \
    constexpr auto operator op(int) /* only Owner writes an Owned<Owner, T> */                   \
        noexcept(noexcept(std::declval<P&>() op)) -> decltype(std::declval<P&>() op) {           \
        return static_cast<P&>(*this) op;                                                        \
    }
    PROPERTY_DETAIL_OWNED_STEP(++)
    PROPERTY_DETAIL_OWNED_STEP(--)
#undef PROPERTY_DETAIL_OWNED_STEP
    // NOLINTEND(bugprone-macro-parentheses)
    // clang-format on
};

/// JSON can only be read into an `Owned` by its owner, which does so by assigning: reading
/// through `from_json` (`j.get_to(account.balance)`), which any code may call, is refused.
template <class Json, class Owner, class T, class GS>
void from_json(const Json& j,  // only Owner writes an Owned<Owner, T>
               Owned<Owner, T, GS>& p) = delete;

}  // namespace property

namespace std {
/// An `Owned` hashes as the property it is, wherever `std::hash<T>` is enabled.
template <class Owner, class T, class GS>
struct hash<property::Owned<Owner, T, GS>> : property::detail::PropertyHash<T, GS> {};
}  // namespace std
