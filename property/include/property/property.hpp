#pragma once

/// \file
/// Properties: objects that are the value they hold, with reads and writes made through their
/// own `get`, `set` and value assignment routed through a replaceable getter-setter ("GS").
///
///     property::Property<std::string> name("Fred");
///     name.size();              // 4: a string property is a string
///     name = std::string("George");  // GS::set, then returns a copy of the stored value
///     std::string& raw = name;  // aliases the storage; writes through it bypass GS
///
/// Class types are held by inheritance (the property derives from GS, which derives from T);
/// arithmetic and enumeration types, which cannot be derived from, are held by value in a
/// primitive getter-setter. A property hashes as its value does (`std::hash<Property<T, GS>>`),
/// so it can be the key of an unordered container.

#include <cstddef>
#include <iosfwd>
#include <type_traits>
#include <utility>
#include <variant>  // std::hash and its specialisations for arithmetic and enumeration types, at a
                    // fraction of the cost of <functional>

#include "property/detail/config.hpp"
#include "property/detail/traits.hpp"

namespace property {

/// The default getter-setter for a class type `T`: it is a `T` and copies on every read and write.
template <class T>
class DefaultGS : public detail::derivable_base_t<T> {
    static_assert(detail::is_derivable_v<T>,
                  "DefaultGS<T> derives from T, so T must be a non-final, non-const class; "
                  "arithmetic and enumeration types use PrimitiveGS<T>, which Property<T> selects "
                  "by default");

public:
    /// Default-constructs the `T` it is.
    constexpr DefaultGS() = default;

    /// Constructs the `T` it is from `args`. A property uses it only for a value type without a
    /// default constructor; otherwise it default-constructs its getter-setter and calls `set`.
    template <class... Args, std::enable_if_t<std::is_constructible_v<T, Args&&...>, int> = 0>
    constexpr explicit DefaultGS(std::in_place_t /*tag*/, Args&&... args) noexcept(
        std::is_nothrow_constructible_v<T, Args&&...>)
        : detail::derivable_base_t<T>(std::forward<Args>(args)...) {}

    /// Returns a copy of the stored value (runs `T`'s copy constructor once).
    constexpr T get() const noexcept(std::is_nothrow_copy_constructible_v<T>) {
        return static_cast<const T&>(*this);
    }

    /// Copy-assigns `v` to the stored value.
    constexpr void set(const T& v) noexcept(std::is_nothrow_copy_assignable_v<T>) {
        static_cast<T&>(*this) = v;
    }

    /// Move-assigns `v` to the stored value: no copy of `T` is made.
    constexpr void set(T&& v) noexcept(std::is_nothrow_move_assignable_v<T>) {
        static_cast<T&>(*this) = std::move(v);
    }
};

namespace detail {
template <class T>
struct refuses_value<DefaultGS<T>> : std::bool_constant<!is_derivable_v<T>> {};

/// The stored value is the one given: copy it first, then store it.
template <class T>
struct Assign<T, DefaultGS<T>> {
    template <class Arg>
    static constexpr T assign(DefaultGS<T>& gs, Arg&& v) noexcept(
        std::is_nothrow_copy_constructible_v<T>&& nothrow_set<DefaultGS<T>, Arg>::value) {
        T result(std::as_const(v));
        gs.set(std::forward<Arg>(v));
        return result;
    }
};

/// `modify(fn)` edits the stored value in place: nothing needs the old value, so no copy is made.
/// A `fn` that throws leaves what it left (`push_back` and `append` leave the value as it was).
template <class T>
struct Modify<T, DefaultGS<T>> {
    template <class Fn>
    static constexpr void modify(DefaultGS<T>& gs,
                                 Fn& fn) noexcept(std::is_nothrow_invocable_v<Fn&, T&>) {
        fn(static_cast<T&>(gs));
    }
};
}  // namespace detail

/// The default getter-setter for an arithmetic or enumeration type `T`: holds the value as its
/// only data member. A default-constructed one holds `T{}` (zero), so no read is ever undefined.
template <class T>
class PrimitiveGS {
    static_assert(detail::is_primitive_v<T> && !detail::is_cv_v<T>,
                  "PrimitiveGS<T> holds an arithmetic or enumeration type; class types use "
                  "DefaultGS<T>, which Property<T> selects by default");
    using Stored = std::conditional_t<detail::is_primitive_v<T>, T, int>;

public:
    /// Holds zero.
    constexpr PrimitiveGS() noexcept = default;

    /// Returns a copy of the value.
    [[nodiscard]] constexpr T get() const noexcept { return value; }

    /// Stores `v`.
    // cppcheck-suppress passedByValue ; T is an arithmetic or enumeration type
    constexpr void set(T v) noexcept { value = v; }

private:
    Stored value{};
};

namespace detail {
template <class T>
struct refuses_value<PrimitiveGS<T>> : std::bool_constant<!is_primitive_v<T> || is_cv_v<T>> {};
}  // namespace detail

/// The getter-setter `Property<T>` uses when none is named: `DefaultGS<T>` for class types,
/// `PrimitiveGS<T>` for arithmetic and enumeration types.
template <class T>
using default_gs_t = std::conditional_t<detail::is_primitive_v<T>, PrimitiveGS<T>, DefaultGS<T>>;

/// A value of type `T` whose `get`, `set` and value assignment go through the getter-setter `GS`.
///
/// For a class type `T`, the property derives (through `GS`) from `T`: it offers every public
/// operation of `T` and binds to `T&`. For an arithmetic or enumeration type, `GS` holds the value
/// and the property converts to a copy of it.
///
/// Writes that go through `GS::set`: the constructor from a value (or a braced list), `set`,
/// value assignment, and `modify`, compound assignment and increments (as one write, through
/// `modify` for a class type). Writes that do not: copy assignment from another property, and
/// anything done through the inherited operations of `T` or a `T&` bound to the property.
template <class T, class GS = default_gs_t<T>>
class Property : public detail::checked_gs_t<T, GS> {
    // Property adds no member names of its own beyond constructors, assignment, conversion and
    // `modify`, so every other public name of T stays visible through it (a member of T named
    // `modify` is hidden, and reached with `property::value(p).modify`).
    using AssignResult = detail::assign_result_t<T, Property>;

public:
    /// Default-constructs `GS` (and so the value).
    constexpr Property() = default;

    /// Default-constructs `GS`, then stores `v` through `GS::set`. Where `GS` cannot be
    /// default-constructed (the value type has no default constructor), constructs it from `v`
    /// instead, with `GS(std::in_place, v)`.
    constexpr Property(const T& v) noexcept(detail::nothrow_construct_v<T, GS, const T&>)
        : Property(std::in_place, v) {}

    /// As above, moving `v` in (through `GS::set(T&&)` where `GS` offers it).
    constexpr Property(T&& v) noexcept(detail::nothrow_construct_v<T, GS, T&&>)
        : Property(std::in_place, std::move(v)) {}

    /// Constructs the value from a braced list, as the value's own constructor from one
    /// (`Property<std::vector<int>> v{1, 2}` holds 1 and 2, `Property<std::string> s{5, 'x'}`
    /// two characters), then as the constructor from a value. For value types constructed from
    /// a `std::initializer_list` of their `value_type` (containers, strings); for others it
    /// takes no part, and braces mean the constructors below.
    constexpr Property(detail::braced_list_t<T> list) noexcept(
        detail::nothrow_construct_v<T, GS, detail::braced_list_t<T>>)
        : Property(std::in_place, list) {}

    /// Constructs the value from the value's constructor arguments, two or more of them
    /// (`Property<Point> p(3, 4)`), then as the constructor from a value.
    template <class A, class B, class... Rest,
              std::enable_if_t<!std::is_same_v<detail::remove_cvref_t<A>, std::in_place_t> &&
                                   detail::is_value_constructible_v<T, GS, A, B, Rest...>,
                               int> = 0>
    constexpr explicit Property(A&& a, B&& b, Rest&&... rest) noexcept(
        detail::nothrow_construct_v<T, GS, A, B, Rest...>)
        : Property(std::in_place, std::forward<A>(a), std::forward<B>(b),
                   std::forward<Rest>(rest)...) {}

    /// Constructs the value from any number of the value's constructor arguments
    /// (`Property<std::vector<int>> v(std::in_place, 5)`): default-constructs `GS`, then stores
    /// the value made from `args` through `GS::set`; or, where `GS` cannot be default-constructed,
    /// constructs it with `GS(std::in_place, args...)`.
    template <class... Args, std::enable_if_t<detail::constructs_by_set_v<T, GS, Args...>, int> = 0>
    constexpr explicit Property(std::in_place_t /*tag*/, Args&&... args) noexcept(
        detail::nothrow_construct_v<T, GS, Args...>) {
        this->set(detail::value_from<T>(std::forward<Args>(args)...));
    }

    template <class... Args,
              std::enable_if_t<detail::constructs_in_place_v<T, GS, Args...>, int> = 0>
    constexpr explicit Property(std::in_place_t /*tag*/, Args&&... args) noexcept(
        detail::nothrow_construct_v<T, GS, Args...>)
        : detail::checked_gs_t<T, GS>(std::in_place, std::forward<Args>(args)...) {}

    /// Stores `v` through `GS::set`. Returns a copy of the stored value for class types (the
    /// property itself for primitive and move-only types). The library's getter-setters make
    /// that copy before storing, so an assignment whose copy throws stores and announces
    /// nothing; with any other getter-setter it is `set(v)`, then `get()`.
    constexpr AssignResult operator=(const T& v) noexcept(
        detail::nothrow_assign_v<T, GS, const T&>) {
        return detail::assign<T, GS>(*this, v);
    }

    /// Moves `v` in through `GS::set(T&&)` where `GS` offers it; returns as the copy assignment.
    constexpr AssignResult operator=(T&& v) noexcept(detail::nothrow_assign_v<T, GS, T>) {
        return detail::assign<T, GS>(*this, std::move(v));
    }

    /// `p = {}`: stores a value-initialised `T` (`T{}`), as above. Class types only (a primitive
    /// property's `p = {}` is the assignment from `T` already), other than those constructed from
    /// a braced list, whose `p = {}` is the assignment from one (below).
    constexpr AssignResult operator=(detail::empty_braces_t<T> /*braces*/) {
        return detail::assign<T, GS>(*this, T{});
    }

    /// `p = {a, b, ...}`: stores the value made from the braced list, as the assignment from a
    /// `T`, for value types constructed from one (see the constructor from a braced list). An
    /// empty list (`p = {}`) stores the value made from it, as the value's own `t = {}` does.
    constexpr AssignResult operator=(detail::braced_list_t<T> list) {
        return detail::assign<T, GS>(*this, T(list));
    }

    /// Stores what the value would hold after `t = u`, for a `u` that is neither a `T` nor of a
    /// class derived from `T`, then returns as the assignment from a `T`: for a class `T`, any
    /// `u` that `T` can be assigned from (a `std::string_view` or a `const char*` for a string);
    /// for any `T`, an object of another class type that converts to `T` implicitly (a JSON
    /// value, a proxy), which would otherwise make `p = u` ambiguous between the value and the
    /// property. The value stored is `u` converted to `T` implicitly where it converts, else
    /// `T(u)`, else a `T{}` assigned `u`.
    template <class U, std::enable_if_t<detail::assigns_other_v<U, T, Property>, int> = 0>
    constexpr AssignResult operator=(U&& u) {
        return detail::assign<T, GS>(*this, detail::value_assigned<T>(std::forward<U>(u)));
    }

    /// Hands `fn` the value to change in place (`p.modify([](std::string& s) { s += "!"; })`),
    /// then runs the getter-setter once on the result, as one write: it is transformed,
    /// validated and announced as a value given to `set` would be. If `fn` throws or the
    /// validation refuses the result, the property keeps its old value; except over `DefaultGS`
    /// and `UpperCaseGS` (and a `NotifyingGS` directly over either), which need no old value:
    /// there `fn` edits the stored value itself, with no copy, and a `fn` that throws leaves
    /// what it left (the old value, for `push_back` and `append`, which are strong on their
    /// own). For a primitive type, `fn` edits a copy that is then written (over an atomic
    /// getter-setter in one atomic step, which may call `fn` more than once).
    template <class Fn>
    constexpr void modify(Fn&& fn) noexcept(detail::nothrow_edit<T, GS, Fn>::value) {
        static_assert(std::is_invocable_v<Fn&, T&>,
                      "Property<T>::modify(fn): fn must be callable with a T& (the value to change "
                      "in place), as in p.modify([](T& v) { ... })");
        detail::edit<T, GS>(*this, fn);
    }

    /// Constructs `GS` from `args` (a computed property's function and sources): for a
    /// getter-setter made from more than a value. Other getter-setters take no part.
    template <class... Args,
              std::enable_if_t<std::is_constructible_v<GS, detail::BuildGS, Args&&...>, int> = 0>
    constexpr explicit Property(detail::BuildGS tag, Args&&... args)
        : detail::checked_gs_t<T, GS>(tag, std::forward<Args>(args)...) {}

    /// Primitive types: returns a copy of the value; there is no conversion to `T&`.
    constexpr operator detail::conversion_t<T, GS, true>() const
        noexcept(detail::nothrow_const_get<GS>::value) {
        return this->get();
    }

    /// As above, for a getter-setter whose `get()` is not a const member. A property has only
    /// one conversion to `T` (`switch` and other contexts that convert implicitly want one).
    constexpr operator detail::conversion_t<T, GS, false>() noexcept(
        detail::nothrow_get<GS>::value) {
        return this->get();
    }

    // Comparisons. A class-type property compares exactly as its stored value would: with another
    // property of the same type value against value, and with anything else as `T` compares with
    // it. Each overload exists only where `T`'s own comparison does. They are needed because
    // `T`'s operator templates would otherwise see the property as an unrelated type (with
    // std::optional, as the wrong operand). In the templates the property (or a class derived
    // from it, such as `Owned`) is deduced, never converted to, so `T`'s own values cannot pose
    // as properties through the constructor from `T`; where both operands are such classes (two
    // `Owned`, say), the first template alone applies, and compares value against value. Primitive
    // properties compare through their conversion with the built-in operators.
    // clang-format off
    // NOLINTBEGIN(bugprone-macro-parentheses): `op` is an operator token, not an expression.
#define PROPERTY_DETAIL_COMPARISONS(op, Op)                                                       \
    friend constexpr bool operator op(                                                           \
        const Property& a, const detail::compared_t<detail::Op, T, Property, 0>& b)              \
        noexcept(std::is_nothrow_invocable_v<detail::Op, const T&, const T&>) {                  \
        return static_cast<const T&>(a) op static_cast<const T&>(b);                             \
    }                                                                                            \
    friend constexpr bool operator op(                                                           \
        const Property& a, const detail::compared_t<detail::Op, T, T, 1>& b)                     \
        noexcept(std::is_nothrow_invocable_v<detail::Op, const T&, const T&>) {                  \
        return static_cast<const T&>(a) op b;                                                    \
    }                                                                                            \
    friend constexpr bool operator op(                                                           \
        const detail::compared_t<detail::Op, T, T, 1>& a, const Property& b)                     \
        noexcept(std::is_nothrow_invocable_v<detail::Op, const T&, const T&>) {                  \
        return a op static_cast<const T&>(b);                                                    \
    }                                                                                            \
    template <class P, class U, std::enable_if_t<std::is_base_of_v<Property, P>, int> = 0>       \
    friend constexpr auto operator op(const P& a, const U& b)                                    \
        noexcept(noexcept(std::declval<detail::stored_ref_t<T, U>>() op                          \
                          detail::compared_as<T>(b)))                                            \
        -> decltype(std::declval<detail::stored_ref_t<T, U>>() op detail::compared_as<T>(b)) {   \
        return static_cast<const T&>(a) op detail::compared_as<T>(b);                            \
    }                                                                                            \
    template <class U, class P,                                                                  \
              std::enable_if_t<std::is_base_of_v<Property, P> &&                                 \
                                   !detail::is_stored_as_v<T, U>,                                \
                               int> = 0>                                                         \
    friend constexpr auto operator op(const U& a, const P& b)                                    \
        noexcept(noexcept(a op std::declval<detail::stored_ref_t<T, U>>()))                      \
        -> decltype(a op std::declval<detail::stored_ref_t<T, U>>()) {                           \
        return a op static_cast<const T&>(b);                                                    \
    }
    PROPERTY_DETAIL_COMPARISONS(==, Equal)
    PROPERTY_DETAIL_COMPARISONS(!=, NotEqual)
    PROPERTY_DETAIL_COMPARISONS(<, Less)
    PROPERTY_DETAIL_COMPARISONS(<=, LessEqual)
    PROPERTY_DETAIL_COMPARISONS(>, Greater)
    PROPERTY_DETAIL_COMPARISONS(>=, GreaterEqual)
#undef PROPERTY_DETAIL_COMPARISONS
    // NOLINTEND(bugprone-macro-parentheses)
    // clang-format on
};

// References, pointers, arrays and functions cannot be a property's value type. Each gets a
// specialisation whose only content is the diagnostic, so misuse reads as one line.

template <class T, class GS>
class Property<T&, GS> {
    static_assert(detail::always_false_v<T>,
                  "Property<T&>: T must not be a reference; a property holds its value, so name "
                  "the value type itself");
};

template <class T, class GS>
class Property<T&&, GS> {
    static_assert(detail::always_false_v<T>,
                  "Property<T&&>: T must not be a reference; a property holds its value, so name "
                  "the value type itself");
};

template <class T, class GS>
class Property<T*, GS> {
    static_assert(detail::always_false_v<T>,
                  "Property<T*>: T must be a class, arithmetic or enumeration type, not a raw "
                  "pointer; use a smart pointer (std::unique_ptr, std::shared_ptr) or Box<T*>");
};

template <class T, class GS>
class Property<T[], GS> {
    static_assert(detail::always_false_v<T>,
                  "Property<T[]>: T must be a class, arithmetic or enumeration type, not an "
                  "array; use std::vector or std::array");
};

template <class T, std::size_t N, class GS>
class Property<T[N], GS> {
    static_assert(detail::always_false_v<T>,
                  "Property<T[N]>: T must be a class, arithmetic or enumeration type, not an "
                  "array; use std::array<T, N>");
};

template <class R, class... Args, class GS>
class Property<R(Args...), GS> {
    static_assert(detail::always_false_v<R>,
                  "Property<R(Args...)>: T must be a class, arithmetic or enumeration type, not a "
                  "function; use std::function or a pointer to function in a Box");
};

template <class R, class... Args, class GS>
class Property<R(Args...) noexcept, GS> {
    static_assert(detail::always_false_v<R>,
                  "Property<R(Args...)>: T must be a class, arithmetic or enumeration type, not a "
                  "function; use std::function or a pointer to function in a Box");
};

// Compound assignment and increments, where the value type has them. Each is one write through
// the getter-setter, so a notifying property announces once, a transforming one transforms the
// result and a validating one checks it. For a primitive type it is one read and one write, or
// one atomic read-modify-write where the getter-setter offers it (AtomicGS, and TransformGS,
// ValidatingGS or NotifyingGS over it); for a class type it is the property's `modify` with the
// value's own operator (`text += "!"` appends in place over DefaultGS, and to a copy that is
// then stored where the getter-setter needs the old value).

// clang-format off
// NOLINTBEGIN(bugprone-macro-parentheses): `op` is an operator token, not an expression.
#define PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(op, Op)                                              \
    /** `p op u` as on the value, as one write through `GS`. Returns `p`. */                      \
    template <class T, class GS, class U,                                                        \
              std::enable_if_t<detail::is_compound_assignable_v<detail::Op, T, U> &&             \
                                   !std::is_same_v<U, detail::braced_list_t<T>>,                 \
                               int> = 0>                                                         \
    constexpr Property<T, GS>& operator op(Property<T, GS>& p, const U& u) noexcept(             \
        detail::nothrow_edit<T, GS, detail::Compound<detail::Op, U>>::value) {                   \
        detail::Compound<detail::Op, U> change{u};                                               \
        detail::edit<T, GS>(p, change);                                                          \
        return p;                                                                                \
    }                                                                                            \
    /** As above, with a braced list where the value takes one (`text += {'a', 'b'}`). */       \
    template <class T, class GS,                                                                 \
              std::enable_if_t<                                                                  \
                  detail::is_compound_assignable_v<detail::Op, T, detail::braced_list_t<T>>,     \
                  int> = 0>                                                                      \
    constexpr Property<T, GS>& operator op(Property<T, GS>& p, detail::braced_list_t<T> list)   \
        noexcept(detail::nothrow_edit<T, GS,                                                     \
                                      detail::Compound<detail::Op, detail::braced_list_t<T>>>::  \
                     value) {                                                                    \
        detail::Compound<detail::Op, detail::braced_list_t<T>> change{list};                     \
        detail::edit<T, GS>(p, change);                                                          \
        return p;                                                                                \
    }
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(+=, AddAssign)
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(-=, SubtractAssign)
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(*=, MultiplyAssign)
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(/=, DivideAssign)
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(%=, ModuloAssign)
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(&=, AndAssign)
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(|=, OrAssign)
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(^=, XorAssign)
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(<<=, ShiftLeftAssign)
PROPERTY_DETAIL_COMPOUND_ASSIGNMENT(>>=, ShiftRightAssign)
#undef PROPERTY_DETAIL_COMPOUND_ASSIGNMENT

#define PROPERTY_DETAIL_STEP(op, Op)                                                             \
    /** `op p` as on the value, as one write through `GS`. Returns `p`. */                        \
    template <class T, class GS,                                                                 \
              std::enable_if_t<detail::is_steppable<T, detail::Op>::value, int> = 0>             \
    constexpr Property<T, GS>& operator op(Property<T, GS>& p) noexcept(                         \
        detail::nothrow_edit<T, GS, detail::Step<detail::Op>>::value) {                          \
        detail::Step<detail::Op> change;                                                         \
        detail::edit<T, GS>(p, change);                                                          \
        return p;                                                                                \
    }                                                                                            \
    /** `p op` as on the value, as one write through `GS`. Returns the value before. */           \
    template <class T, class GS,                                                                 \
              std::enable_if_t<detail::is_steppable<T, detail::Op>::value &&                     \
                                   std::is_copy_constructible_v<T>,                              \
                               int> = 0>                                                         \
    constexpr T operator op(Property<T, GS>& p, int) noexcept(                                   \
        detail::nothrow_edit<T, GS, detail::Step<detail::Op>>::value &&                          \
        std::is_nothrow_copy_constructible_v<T>) {                                               \
        if constexpr (std::is_class_v<T>) {                                                      \
            T before(static_cast<const T&>(p));                                                  \
            detail::Step<detail::Op> change;                                                     \
            detail::edit<T, GS>(p, change);                                                      \
            return before;                                                                       \
        } else {                                                                                 \
            return detail::modify<T>(static_cast<GS&>(p), [](T v) {                              \
                detail::Op::apply(v);                                                            \
                return v;                                                                        \
            });                                                                                  \
        }                                                                                        \
    }
PROPERTY_DETAIL_STEP(++, Increment)
PROPERTY_DETAIL_STEP(--, Decrement)
#undef PROPERTY_DETAIL_STEP
// NOLINTEND(bugprone-macro-parentheses)
// clang-format on

/// Writes `p.get()` to `os` with the stream's own insertion for the value (or for what it
/// converts to: a `Property<Box<int>>` writes an `int`). Returns `os`. Takes part in overload
/// resolution only where the value can be copied out and written.
template <class CharT, class Traits, class T, class GS,
          std::enable_if_t<detail::is_writable_v<std::basic_ostream<CharT, Traits>, const GS, T>,
                           int> = 0>
std::basic_ostream<CharT, Traits>& operator<<(std::basic_ostream<CharT, Traits>& os,
                                              const Property<T, GS>& p) {
    return os << p.get();
}

/// As above, for a getter-setter whose `get()` is not a const member.
template <class CharT, class Traits, class T, class GS,
          std::enable_if_t<!detail::has_const_get_v<GS> &&
                               detail::is_writable_v<std::basic_ostream<CharT, Traits>, GS, T>,
                           int> = 0>
std::basic_ostream<CharT, Traits>& operator<<(std::basic_ostream<CharT, Traits>& os,
                                              Property<T, GS>& p) {
    return os << p.get();
}

namespace detail {
/// The value a property shows to formatting and serialising code: the stored one for class types,
/// `get()` for primitive types.
template <class T, class GS>
constexpr decltype(auto) shown_value(const Property<T, GS>& p) {
    if constexpr (std::is_class_v<T>) {
        return static_cast<const T&>(p);
    } else {
        return p.get();
    }
}
}  // namespace detail

/// Stores the property's value in `j`, a JSON value of any library whose values are assigned
/// from a `T` (nlohmann::json's `j["age"] = person.age` finds it by argument-dependent lookup).
template <class Json, class T, class GS>
auto to_json(Json& j, const Property<T, GS>& p) -> decltype(void(j = std::declval<const T&>())) {
    j = detail::shown_value(p);
}

/// Stores `j.get<T>()` through the property's getter-setter: `j.get<Property<int>>()` and
/// `j.get_to(person.age)` in nlohmann::json.
template <class Json, class T, class GS>
auto from_json(const Json& j, Property<T, GS>& p) -> decltype(void(p.set(j.template get<T>()))) {
    p.set(j.template get<T>());
}

/// The value a class-type property holds, by reference: the one spelling that reaches a member
/// of the value which the getter-setter's own names hide, such as `get` and `set`
/// (`property::value(p).get()` for a `Property<std::shared_ptr<T>>` or a
/// `Property<std::unique_ptr<T>>`, `property::value(flags).set()` for a
/// `Property<std::bitset<N>>`). What is done through it bypasses `GS`, as through a bound `T&`.
template <class T, class GS, std::enable_if_t<std::is_class_v<T>, int> = 0>
constexpr T& value(Property<T, GS>& p) noexcept {
    return p;
}

/// As above, for a const property.
template <class T, class GS, std::enable_if_t<std::is_class_v<T>, int> = 0>
constexpr const T& value(const Property<T, GS>& p) noexcept {
    return p;
}

namespace detail {
/// `T`, where `std::tuple_size<T>` has a value; otherwise a substitution failure.
template <class T, std::size_t = std::tuple_size<T>::value>
using with_tuple_size_t = T;
}  // namespace detail

}  // namespace property

namespace property::detail {

template <class T, class GS, class = void>
struct PropertyHash {
    // Disabled, as std::hash<T> is: not constructible, no call operator.
    PropertyHash() = delete;
    PropertyHash(const PropertyHash&) = delete;
    PropertyHash& operator=(const PropertyHash&) = delete;
    PropertyHash(PropertyHash&&) = delete;
    PropertyHash& operator=(PropertyHash&&) = delete;
    ~PropertyHash() = delete;
};

template <class T, class GS>
struct PropertyHash<T, GS, std::enable_if_t<std::is_default_constructible_v<std::hash<T>>>> {
    /// Returns `std::hash<T>` of the property's value: the stored one for class types, the one
    /// `get()` returns for primitive types.
    std::size_t operator()(const Property<T, GS>& p) const
        noexcept(noexcept(std::hash<T>{}(std::declval<const T&>()))) {
        if constexpr (std::is_class_v<T>) {
            return std::hash<T>{}(static_cast<const T&>(p));
        } else {
            return std::hash<T>{}(p.get());
        }
    }
};

}  // namespace property::detail

namespace std {
/// A property hashes as its value does, wherever `std::hash<T>` is enabled (the header that
/// declares `T`'s hash, such as <string>, is the user's to include, as for `T` itself).
template <class T, class GS>
struct hash<property::Property<T, GS>> : property::detail::PropertyHash<T, GS> {};
}  // namespace std

// The tuple protocol: a property of a tuple-like value (`std::tuple`, `std::pair`, `std::array`)
// is tuple-like as its value is, so structured bindings and `std::get` work on it whatever its
// getter-setter. For other value types `std::tuple_size` of the property stays undefined, so a
// structured binding of an aggregate's members works as before.
namespace std {
template <class T, class GS>
struct tuple_size<property::Property<property::detail::with_tuple_size_t<T>, GS>> : tuple_size<T> {
};

template <size_t I, class T, class GS>
struct tuple_element<I, property::Property<T, GS>> : tuple_element<I, T> {};
}  // namespace std

#include "property/detail/optional_order.hpp"
