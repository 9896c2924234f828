#pragma once

// Internal helpers of the property library: not part of its API.

#include <type_traits>
#include <utility>

namespace property::detail {

/// Value types a primitive getter-setter holds by value instead of deriving from.
template <class T>
inline constexpr bool is_primitive_v = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
inline constexpr bool is_cv_v = std::is_const_v<T> || std::is_volatile_v<T>;

/// False for every T; lets a static_assert fire only when its template is instantiated.
template <class...>
inline constexpr bool always_false_v = false;

/// A base that stands in for a rejected value type or getter-setter, so that one failed
/// static_assert is the only diagnostic instead of the first of many.
struct Rejected {};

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

/// True when constructing a property from an `Arg` (default-construct GS, then set) cannot throw.
template <class GS, class Arg>
inline constexpr bool nothrow_construct_v =
    std::is_nothrow_default_constructible_v<GS>&& nothrow_set<GS, Arg>::value;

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

/// True when a property's value assignment from an `Arg` cannot throw: class types also copy
/// the stored value out for the result.
template <class T, class GS, class Arg>
inline constexpr bool nothrow_assign_v = nothrow_set<GS, Arg>::value &&
                                         (!std::is_class_v<T> || nothrow_get<GS>::value);

/// What a property's value assignment returns: a copy of the value for class types, the
/// property itself for primitive types.
template <class T, class Prop>
using assign_result_t = std::conditional_t<std::is_class_v<T>, T, Prop&>;

/// The target of a property's conversion operator: the value for primitive types. Class-type
/// properties are their value already, so their conversion targets this unreachable type.
struct NoConversion {
    NoConversion() = delete;
};
template <class T>
using conversion_t = std::conditional_t<is_primitive_v<T>, T, NoConversion>;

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

/// A type no argument converts to: an operand type that takes an operator out of overload
/// resolution. `N` keeps the disabled overloads of one operator distinct.
template <int N>
struct Unreachable {
    Unreachable() = delete;
};

/// The operand type of a non-template comparison of a class-type property: `Operand` where
/// `T` supports `Op`, otherwise a type nothing converts to.
template <class Op, class T, class Operand, int N>
using compared_t = std::conditional_t<is_comparable_v<Op, T>, Operand, Unreachable<N>>;

/// `const T&` for a class type `T`; depends on `U` so that it is checked only on use.
template <class T, class U>
using stored_ref_t = std::enable_if_t<std::is_class_v<T> && !always_false_v<U>, const T&>;

/// The base a getter-setter derived from a class type `T` uses: `T` itself when it can be
/// derived from, `Rejected` after `Owner`'s static_assert has explained why not.
template <class T>
inline constexpr bool is_derivable_v = std::is_class_v<T> && !std::is_final_v<T> && !is_cv_v<T>;

template <class T>
using derivable_base_t = std::conditional_t<is_derivable_v<T>, T, Rejected>;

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
