#pragma once

// Internal helpers of the property library: not part of its API.

#include <initializer_list>
#include <type_traits>
#include <utility>

#include "property/detail/config.hpp"

namespace property::detail {

/// Value types a primitive getter-setter holds by value instead of deriving from.
template <class T>
inline constexpr bool is_primitive_v = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
inline constexpr bool is_cv_v = std::is_const_v<T> || std::is_volatile_v<T>;

/// `std::remove_cvref_t`, which C++17 lacks.
template <class T>
using remove_cvref_t = std::remove_cv_t<std::remove_reference_t<T>>;

/// False for every T; lets a static_assert fire only when its template is instantiated.
template <class...>
inline constexpr bool always_false_v = false;

/// A base that stands in for a rejected value type or getter-setter, so that one failed
/// static_assert is the only diagnostic instead of the first of many.
struct Rejected {};

/// A type no argument converts to: an operand type that takes an operator out of overload
/// resolution. `N` keeps the disabled overloads of one operator distinct.
template <int N>
struct Unreachable {
    Unreachable() = delete;
};

/// Whether two `const T&` compare with `==` to something convertible to bool.
template <class T, class = void>
struct is_equality_comparable : std::false_type {};
template <class T>
struct is_equality_comparable<
    T, std::void_t<decltype(bool(std::declval<const T&>() == std::declval<const T&>()))>>
    : std::true_type {};

template <class GS, class = void>
struct has_get : std::false_type {};
template <class GS>
struct has_get<GS, std::void_t<decltype(std::declval<GS&>().get())>> : std::true_type {};

template <class GS, class = void>
struct has_const_get : std::false_type {};
template <class GS>
struct has_const_get<GS, std::void_t<decltype(std::declval<const GS&>().get())>> : std::true_type {
};

template <class GS>
inline constexpr bool has_const_get_v = has_const_get<GS>::value;

template <class GS, class T, class = void>
struct has_set : std::false_type {};
template <class GS, class T>
struct has_set<GS, T, std::void_t<decltype(std::declval<GS&>().set(std::declval<const T&>()))>>
    : std::true_type {};

template <class GS, class T, class = void>
struct get_returns : std::false_type {};
template <class GS, class T>
struct get_returns<GS, T, std::void_t<decltype(std::declval<GS&>().get())>>
    : std::is_same<std::remove_cv_t<decltype(std::declval<GS&>().get())>, T> {};

template <class GS, class = void>
struct nothrow_get : std::false_type {};
template <class GS>
struct nothrow_get<GS, std::enable_if_t<has_get<GS>::value>>
    : std::bool_constant<noexcept(std::declval<GS&>().get())> {};

template <class GS, class = void>
struct nothrow_const_get : std::false_type {};
template <class GS>
struct nothrow_const_get<GS, std::enable_if_t<has_const_get_v<GS>>>
    : std::bool_constant<noexcept(std::declval<const GS&>().get())> {};

template <class GS, class Arg, class = void>
struct nothrow_set : std::false_type {};
template <class GS, class Arg>
struct nothrow_set<GS, Arg, std::void_t<decltype(std::declval<GS&>().set(std::declval<Arg>()))>>
    : std::bool_constant<noexcept(std::declval<GS&>().set(std::declval<Arg>()))> {};

/// True when `Args` is one argument of the value type `T` itself (any reference to it), which a
/// property stores as given rather than constructing another `T` from it.
template <class T, class... Args>
inline constexpr bool is_the_value_v = false;
template <class T, class A>
inline constexpr bool is_the_value_v<T, A> = std::is_same_v<remove_cvref_t<A>, T>;

/// The value a property stores when constructed from `args`: the argument itself where it is
/// a `T`, otherwise a `T` constructed from `args`.
template <class T, class A, std::enable_if_t<is_the_value_v<T, A>, int> = 0>
constexpr A&& value_from(A&& a) noexcept {
    return std::forward<A>(a);
}
template <class T, class... Args, std::enable_if_t<!is_the_value_v<T, Args...>, int> = 0>
constexpr T value_from(Args&&... args) noexcept(std::is_nothrow_constructible_v<T, Args&&...>) {
    return T(std::forward<Args>(args)...);
}

/// What `value_from<T>(args...)` returns for arguments of types `Args`.
template <class T, class... Args>
using value_from_t = decltype(value_from<T>(std::declval<Args>()...));

/// True when a property of `T` over `GS` can be constructed from `Args`: the value type can be
/// constructed from them, and `GS` is default-constructible or offers `GS(std::in_place, args...)`.
template <class T, class GS, class... Args>
inline constexpr bool is_value_constructible_v =
    std::is_constructible_v<T, Args&&...> &&
    (std::is_default_constructible_v<GS> ||
     std::is_constructible_v<GS, std::in_place_t, Args&&...>);

/// Which of the two ways a property is constructed from `Args`: by default-constructing `GS`
/// and calling `set`, or by constructing `GS` in place.
template <class T, class GS, class... Args>
inline constexpr bool constructs_by_set_v =
    is_value_constructible_v<T, GS, Args...>&& std::is_default_constructible_v<GS>;
template <class T, class GS, class... Args>
inline constexpr bool constructs_in_place_v =
    is_value_constructible_v<T, GS, Args...> && !std::is_default_constructible_v<GS>;

/// True when constructing a property from `Args` (default-construct GS, then set; or construct
/// GS in place) cannot throw.
template <class T, class GS, class... Args>
inline constexpr bool nothrow_construct_v =
    std::is_default_constructible_v<GS>
        ? std::is_nothrow_default_constructible_v<GS>&& noexcept(
              std::declval<GS&>().set(value_from<T>(std::declval<Args>()...)))
        : std::is_nothrow_constructible_v<GS, std::in_place_t, Args&&...>;

/// True when a `GS` object (const-qualified for a const read) can hand out a copy of its `T`
/// and `Stream` can write that copy.
template <class Stream, class GS, class T, class = void>
struct is_writable : std::false_type {};
template <class Stream, class GS, class T>
struct is_writable<Stream, GS, T,
                   std::void_t<decltype(std::declval<GS&>().get()),
                               decltype(std::declval<Stream&>() << std::declval<const T&>())>>
    : std::is_copy_constructible<T> {};

template <class Stream, class GS, class T>
inline constexpr bool is_writable_v = is_writable<Stream, GS, T>::value;

/// Whether a property's value assignment returns a copy of the stored value: for class types
/// that can be copied. A move-only class type's property returns itself, as primitive ones do.
template <class T>
inline constexpr bool assign_returns_copy_v = std::is_class_v<T>&& std::is_copy_constructible_v<T>;

/// What a property's value assignment returns: a copy of the value for copyable class types,
/// the property itself otherwise.
template <class T, class Prop>
using assign_result_t = std::conditional_t<assign_returns_copy_v<T>, T, Prop&>;

/// How a property's value assignment of a class type stores `v` through `GS` and makes the
/// copy of the stored value it returns. This primary template serves any getter-setter: `set`,
/// then `get`, so a copy that throws comes after the value is stored. Each library
/// getter-setter specialises it (for its exact type) to make the copy before anything is stored,
/// so that either the assignment completes or it fails having stored and announced nothing.
/// `Arg` is `const T&` or `T`.
template <class T, class GS>
struct Assign {
    template <class Arg>
    static constexpr T assign(GS& gs, Arg&& v) noexcept(
        nothrow_set<GS, Arg>::value&& nothrow_get<GS>::value) {
        gs.set(std::forward<Arg>(v));
        return gs.get();
    }
};

/// The parameter type of a class-type property's `p = {}`: an enumeration, which `{}` converts
/// to better than to any class and which nothing else converts to. For primitive types, a type
/// nothing converts to (there `p = {}` is the assignment from `T`).
enum class EmptyBraces {};
template <class T>
using empty_braces_t = std::conditional_t<std::is_class_v<T>, EmptyBraces, Unreachable<-1>>;

/// True when a class-type property takes `U` in its assignment from other types: the value
/// type can be assigned a `U` (`t = u` compiles), a `T` can be made from it, and `U` is not a
/// `T` or derived from one (those use the assignment from `T`).
template <class T, class U>
inline constexpr bool is_foreign_assignable_v =
    std::is_class_v<T> && !std::is_base_of_v<T, remove_cvref_t<U>> &&
    std::is_assignable_v<T&, U&&> &&
    (std::is_constructible_v<T, U&&> || std::is_default_constructible_v<T>);

/// What the value holds after `t = u`: `u` converted to `T` implicitly where it converts, else
/// `T(u)`, else `T{}` assigned `u`.
template <class T, class U>
constexpr T value_assigned(U&& u) {
    if constexpr (std::is_convertible_v<U&&, T>) {
        T converted = std::forward<U>(u);
        return converted;
    } else if constexpr (std::is_constructible_v<T, U&&>) {
        return T(std::forward<U>(u));
    } else {
        T v{};
        v = std::forward<U>(u);
        return v;
    }
}

/// A property's value assignment: stores `v` through `GS` and returns a copy of the stored value
/// (through `Assign`), or the property itself where there is no copy to return.
template <class T, class GS, class Prop, class Arg>
constexpr assign_result_t<T, Prop> assign(Prop& p, Arg&& v) {
    if constexpr (assign_returns_copy_v<T>) {
        return Assign<T, GS>::assign(p, std::forward<Arg>(v));
    } else {
        p.set(std::forward<Arg>(v));
        return p;
    }
}

/// True when a property's value assignment from an `Arg` cannot throw.
template <class T, class GS, class Arg>
inline constexpr bool nothrow_assign_v = assign_returns_copy_v<T>
                                             ? noexcept(Assign<T, GS>::assign(std::declval<GS&>(),
                                                                              std::declval<Arg>()))
                                             : nothrow_set<GS, Arg>::value;

/// A getter-setter's atomic read-modify-write, which compound assignment and increments of a
/// primitive property use where it exists (`atomic`). A specialisation with `atomic` true offers
/// `static T update(GS& gs, Change change)`: replaces the value `v` with `change(v)` in one
/// atomic step that is one write through the getter-setter, and returns the value it replaced.
/// `change` may be called more than once. Without one (this primary template), the property
/// reads with `get` and then writes with `set`.
template <class T, class GS>
struct Update {
    static constexpr bool atomic = false;
};

/// True when `modify` cannot throw other than through the change it makes: the getter-setter's
/// `get` and `set` (and so its atomic update) cannot.
template <class T, class GS>
inline constexpr bool nothrow_modify_v = nothrow_get<GS>::value&& nothrow_set<GS, T>::value;

/// A class-type property's `modify(fn)`: hands `fn` the value to change, then stores the result
/// through the getter-setter, as one write. This primary template, for getter-setters that do not
/// specialise it (those of users, `TransformGS`, `ValidatingGS`), edits a copy made with `get` and
/// stores it with `set(T&&)`, so the getter-setter sees the edited value as it sees any other: a
/// `fn` that throws, or a `set` that refuses the value, leaves the stored value as it was (as far
/// as `set` itself gives that guarantee). A getter-setter that needs no old value specialises it to
/// edit the stored value in place; there the value after a `fn` that throws is what `fn` left.
template <class T, class GS>
struct Modify {
    template <class Fn>
    static constexpr void modify(GS& gs, Fn& fn) noexcept(
        nothrow_get<GS>::value&& std::is_nothrow_invocable_v<Fn&, T&>&& nothrow_set<GS, T>::value) {
        T v = gs.get();
        fn(v);
        gs.set(std::move(v));
    }
};

/// Replaces a primitive property's value `v` with `change(v)` through its getter-setter, as one
/// read and one write (one atomic step where the getter-setter offers it). Returns the value it
/// replaced.
template <class T, class GS, class Change>
constexpr T modify(GS& gs, Change change) {
    if constexpr (Update<T, GS>::atomic) {
        return Update<T, GS>::update(gs, change);
    } else {
        const T before = gs.get();
        gs.set(change(before));
        return before;
    }
}

/// A property's `modify(fn)`: through `Modify` for a class type; for a primitive one, one read
/// and one write through the getter-setter with `fn` editing a copy (one atomic step where the
/// getter-setter offers it, which may call `fn` more than once).
template <class T, class GS, class Fn>
constexpr void edit(GS& gs, Fn& fn) {
    if constexpr (std::is_class_v<T>) {
        Modify<T, GS>::modify(gs, fn);
    } else {
        modify<T>(gs, [&fn](T v) {
            fn(v);
            return v;
        });
    }
}

/// True when a property's `modify(fn)` cannot throw.
template <class T, class GS, class Fn, bool = std::is_class_v<T>>
struct nothrow_edit : std::bool_constant<noexcept(
                          Modify<T, GS>::modify(std::declval<GS&>(), std::declval<Fn&>()))> {};
template <class T, class GS, class Fn>
struct nothrow_edit<T, GS, Fn, false>
    : std::bool_constant<nothrow_modify_v<T, GS> && std::is_nothrow_invocable_v<Fn&, T&>> {};

/// Whether a property `Prop` of `T` takes `U` in its converting assignment: `U` is a class type
/// other than `T`, `Prop` and the classes derived from `T` (those bind to `const T&`), and
/// converts to `T` implicitly.
template <class U, class T, class Prop, class Plain = std::remove_cv_t<std::remove_reference_t<U>>>
inline constexpr bool converts_from_other_class_v =
    std::is_class_v<Plain> && !std::is_same_v<Plain, Prop> && !std::is_base_of_v<T, Plain> &&
    std::is_convertible_v<U, T>;

/// Whether a property `Prop` of `T` takes `U` in its assignment from other types (see
/// `is_foreign_assignable_v` and `converts_from_other_class_v`).
template <class U, class T, class Prop>
inline constexpr bool assigns_other_v =
    converts_from_other_class_v<U, T, Prop> || is_foreign_assignable_v<T, U>;

/// The target of a property's conversion operators: the value for primitive types, from the
/// const operator where `GS` has a const `get()` and from the non-const one otherwise, so that
/// there is only ever one conversion to `T`. Class-type properties are their value already, so
/// their conversions target this unreachable type. `GS` is looked at only for primitive types.
struct NoConversion {
    NoConversion() = delete;
};
template <class T, class GS, bool Const, bool = is_primitive_v<T> && !is_cv_v<T>>
struct conversion {
    using type = NoConversion;
};
template <class T, class GS, bool Const>
struct conversion<T, GS, Const, true> {
    using type = std::conditional_t<has_const_get_v<GS> == Const, T, NoConversion>;
};
template <class T, class GS, bool Const>
using conversion_t = typename conversion<T, GS, Const>::type;

// --- compound assignment and increments -----------------------------------------------------

/// Function objects for the compound assignments: `apply(v, u)` does `v op= u` on a value `v`,
/// and exists only where that is valid. On arithmetic types it is written `v = T(v op u)`, which
/// is what `op=` does, so that the conversions the raw expression makes warn no more in here than
/// they do at the caller's.
#define PROPERTY_DETAIL_COMPOUND_TAG(Name, op, compound)                               \
    struct Name {                                                                      \
        template <class V, class U>                                                    \
        static constexpr auto apply(V& v, const U& u) noexcept(noexcept(v compound u)) \
            -> decltype(void(v compound u)) {                                          \
            if constexpr (std::is_arithmetic_v<V>) {                                   \
                v = static_cast<V>(v op u);                                            \
            } else {                                                                   \
                v compound u;                                                          \
            }                                                                          \
        }                                                                              \
    };
PROPERTY_DETAIL_COMPOUND_TAG(AddAssign, +, +=)
PROPERTY_DETAIL_COMPOUND_TAG(SubtractAssign, -, -=)
PROPERTY_DETAIL_COMPOUND_TAG(MultiplyAssign, *, *=)
PROPERTY_DETAIL_COMPOUND_TAG(DivideAssign, /, /=)
PROPERTY_DETAIL_COMPOUND_TAG(ModuloAssign, %, %=)
PROPERTY_DETAIL_COMPOUND_TAG(AndAssign, &, &=)
PROPERTY_DETAIL_COMPOUND_TAG(OrAssign, |, |=)
PROPERTY_DETAIL_COMPOUND_TAG(XorAssign, ^, ^=)
PROPERTY_DETAIL_COMPOUND_TAG(ShiftLeftAssign, <<, <<=)
PROPERTY_DETAIL_COMPOUND_TAG(ShiftRightAssign, >>, >>=)
#undef PROPERTY_DETAIL_COMPOUND_TAG

/// Function objects for the steps: `apply(v)` does `++v` or `--v`, where that is valid. Never
/// for `bool`, whose increment C++17 removed (some compilers still accept it with a warning).
struct Increment {
    template <class V, std::enable_if_t<!std::is_same_v<V, bool>, int> = 0>
    static constexpr auto apply(V& v) noexcept(noexcept(++v)) -> decltype(void(++v)) {
        ++v;
    }
};
struct Decrement {
    template <class V, std::enable_if_t<!std::is_same_v<V, bool>, int> = 0>
    static constexpr auto apply(V& v) noexcept(noexcept(--v)) -> decltype(void(--v)) {
        --v;
    }
};

/// The change compound assignment makes, as `modify` hands it the value: `v op= u`.
template <class Op, class U>
struct Compound {
    const U& u;
    template <class V>
    constexpr void operator()(V& v) const noexcept(noexcept(Op::apply(v, u))) {
        Op::apply(v, u);
    }
};

/// The change a step makes, as `modify` hands it the value: `++v` or `--v`.
template <class Op>
struct Step {
    template <class V>
    constexpr void operator()(V& v) const noexcept(noexcept(Op::apply(v))) {
        Op::apply(v);
    }
};

/// Value types whose properties have compound assignment and increments: primitive ones, made
/// as one read and one write through the getter-setter, and class types, made as `modify`.
template <class T>
inline constexpr bool has_operators_v = is_primitive_v<T> || std::is_class_v<T>;

/// True when `v op= u`, with `Op` one of the tags above, is valid for a `T` value `v`.
template <class Op, class T, class U, class = void>
struct is_compound_assignable : std::false_type {};
template <class Op, class T, class U>
struct is_compound_assignable<
    Op, T, U, std::void_t<decltype(Op::apply(std::declval<T&>(), std::declval<const U&>()))>>
    : std::bool_constant<has_operators_v<T>> {};

template <class Op, class T, class U>
inline constexpr bool is_compound_assignable_v = is_compound_assignable<Op, T, U>::value;

/// True when `++v` (`Op` is `Increment`) or `--v` (`Decrement`) is valid for a `T` value `v`.
template <class T, class Op, class = void>
struct is_steppable : std::false_type {};
template <class T, class Op>
struct is_steppable<T, Op, std::void_t<decltype(Op::apply(std::declval<T&>()))>>
    : std::bool_constant<has_operators_v<T>> {};

/// A class that no argument and no braced list converts to, not even `{}` (it has no default
/// constructor, and its one constructor takes a type nothing converts to).
struct NoList {
    explicit NoList(Unreachable<-2> never);
};

/// The braced list a class `T` is constructed from, `std::initializer_list<T::value_type>`, where
/// `T` has that constructor (a container, a string); otherwise `NoList`, so that a property's
/// constructor and assignment from a braced list take no part.
template <class T, class = void>
struct braced_list {
    using type = NoList;
};
template <class T>
struct braced_list<
    T,
    std::enable_if_t<std::is_constructible_v<T, std::initializer_list<typename T::value_type>>>> {
    using type = std::initializer_list<typename T::value_type>;
};
template <class T>
using braced_list_t = typename braced_list<T>::type;

// --- comparisons of class-type properties ---------------------------------------------------

/// Function objects for the six comparisons, so one trait can ask whether each one applies.
#define PROPERTY_DETAIL_COMPARISON_TAG(Name, op)                                           \
    struct Name {                                                                          \
        template <class A, class B>                                                        \
        constexpr auto operator()(const A& a, const B& b) const noexcept(noexcept(a op b)) \
            -> decltype(a op b) {                                                          \
            return a op b;                                                                 \
        }                                                                                  \
    };
PROPERTY_DETAIL_COMPARISON_TAG(Equal, ==)
PROPERTY_DETAIL_COMPARISON_TAG(NotEqual, !=)
PROPERTY_DETAIL_COMPARISON_TAG(Less, <)
PROPERTY_DETAIL_COMPARISON_TAG(LessEqual, <=)
PROPERTY_DETAIL_COMPARISON_TAG(Greater, >)
PROPERTY_DETAIL_COMPARISON_TAG(GreaterEqual, >=)
#undef PROPERTY_DETAIL_COMPARISON_TAG

/// True when two `T` values compare with `Op` to something that converts to bool.
template <class Op, class T>
inline constexpr bool is_comparable_v =
    std::is_class_v<T>&& std::is_invocable_r_v<bool, Op, const T&, const T&>;

/// The operand type of a non-template comparison of a class-type property: `Operand` where
/// `T` supports `Op`, otherwise a type nothing converts to.
template <class Op, class T, class Operand, int N>
using compared_t = std::conditional_t<is_comparable_v<Op, T>, Operand, Unreachable<N>>;

/// True when `U` is the class type `T` or derived from it (a property of `T`, whatever its
/// getter-setter): such an operand compares as the `T` it is.
template <class T, class U>
inline constexpr bool is_stored_as_v = std::is_class_v<T>&& std::is_base_of_v<T, U>;

/// `u` as it takes part in a comparison with a `T`: as the `T` it is when it is a property of
/// `T` (or otherwise derived from `T`), as itself otherwise.
template <class T, class U>
constexpr const std::conditional_t<is_stored_as_v<T, U>, T, U>& compared_as(const U& u) noexcept {
    return u;
}

/// `const T&` for a class type `T`; depends on `U` so that it is checked only on use.
template <class T, class U>
using stored_ref_t = std::enable_if_t<std::is_class_v<T> && !always_false_v<U>, const T&>;

/// The base a getter-setter derived from a class type `T` uses: `T` itself when it can be
/// derived from, `Rejected` after `Owner`'s static_assert has explained why not.
template <class T>
inline constexpr bool is_derivable_v = std::is_class_v<T> && !std::is_final_v<T> && !is_cv_v<T>;

template <class T>
using derivable_base_t = std::conditional_t<is_derivable_v<T>, T, Rejected>;

/// The tag of a property's constructor that builds its getter-setter from arguments of its own
/// (a computed property's function and sources).
struct BuildGS {
    explicit BuildGS() = default;
};

/// True for a library getter-setter instantiated with a value type it does not take; each
/// such getter-setter specialises this next to its own static_assert.
template <class GS>
struct refuses_value : std::false_type {};

/// Checks a property's value type and getter-setter in order and yields the property's base:
/// `GS` when every check holds, `Rejected` after the first failing check has spoken. Each
/// check looks at GS only once the previous ones hold, so a bad `T` never instantiates GS.
template <class T, class GS>
struct CheckedGS {
    static constexpr bool is_class = std::is_class_v<T>;
    static constexpr bool is_primitive = is_primitive_v<std::remove_cv_t<T>>;

    static constexpr bool kind_ok = (is_class || is_primitive) && !std::is_union_v<T>;
    static_assert(kind_ok,
                  "Property<T>: T must be a class, arithmetic or enumeration type; wrap a pointer "
                  "in a smart pointer (std::unique_ptr, std::shared_ptr) or a Box<T*>");

    static constexpr bool cv_ok = !kind_ok || !is_cv_v<T>;
    static_assert(cv_ok,
                  "Property<T>: T must not be const or volatile; name the plain type and make the "
                  "property itself const for a read-only value");

    static constexpr bool final_ok = !(kind_ok && cv_ok) || !std::is_final_v<T>;
    static_assert(final_ok,
                  "Property<T>: T is a final class, and a property must derive from its value "
                  "type; wrap T in a class of your own and use Property<Wrapper>");

    static constexpr bool value_ok = kind_ok && cv_ok && final_ok;

    // Each later check is instantiated only once the earlier ones hold (std::disjunction stops
    // at the first true operand), so no check ever looks at a GS that could not be used.
    template <bool Skip, class Check>
    static constexpr bool holds = std::disjunction_v<std::bool_constant<Skip>, Check>;

    // A library getter-setter that refuses its own T (DefaultGS<int>) says why itself when it
    // is instantiated as the base below; nothing more is checked here.
    static constexpr bool gs_diagnosed = value_ok && refuses_value<GS>::value;
    static constexpr bool check_gs = value_ok && !gs_diagnosed;

    // A class-type getter-setter must be the value: it derives publicly from T.
    static constexpr bool derives_ok =
        holds<!(check_gs && is_class),
              std::conjunction<std::is_class<GS>, std::is_convertible<GS*, T*>>>;
    static_assert(
        derives_ok,
        "Property<T, GS>: GS must derive publicly from T (class MyGS : public T { ... }), "
        "because a property is its value");

    static constexpr bool get_ok = holds<!(check_gs && derives_ok), get_returns<GS, T>>;
    static_assert(get_ok, "Property<T, GS>: GS must offer get() returning T by value");

    static constexpr bool set_ok = holds<!(check_gs && derives_ok && get_ok), has_set<GS, T>>;
    static_assert(set_ok,
                  "Property<T, GS>: GS must offer set(const T&) (or set(T) for primitives)");

    static constexpr bool ok = check_gs && derives_ok && get_ok && set_ok;
    using type = std::conditional_t<ok || gs_diagnosed, GS, Rejected>;
};

template <class T, class GS>
using checked_gs_t = typename CheckedGS<T, GS>::type;

}  // namespace property::detail
