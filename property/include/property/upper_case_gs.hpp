#pragma once

/// \file
/// `UpperCaseGS<T>`: a getter-setter for strings that stores every value it is given with the
/// ASCII letters a to z in capitals.
///
///     property::Property<std::string, property::UpperCaseGS<std::string>> name;
///     name = std::string("TR's name");  // stores "TR'S NAME"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "property/detail/ascii.hpp"
#include "property/detail/traits.hpp"
#include "property/property.hpp"

namespace property {

namespace detail {
template <class T>
struct is_basic_string : std::false_type {};
template <class CharT, class Traits, class Alloc>
struct is_basic_string<std::basic_string<CharT, Traits, Alloc>> : std::true_type {};
}  // namespace detail

/// A getter-setter for a `std::basic_string` type `T` that upper-cases on every write made
/// through `set` (and so through a property's constructor from a value and value assignment).
/// Only the 26 ASCII letters change; every other code unit, bytes above 127 and NUL included,
/// is stored as given, whatever the current locale. The text passed in is not modified.
template <class T>
class UpperCaseGS
    : public std::conditional_t<detail::is_basic_string<T>::value, T, detail::Rejected> {
    static_assert(detail::is_basic_string<T>::value,
                  "UpperCaseGS<T> stores text: T must be a std::basic_string (std::string, "
                  "std::wstring, std::u16string, std::u32string or std::u8string)");

public:
    /// Holds an empty string.
    UpperCaseGS() = default;

    /// Returns a copy of the stored text.
    T get() const { return static_cast<const T&>(*this); }

    /// Stores `v` upper-cased; `v` itself is unchanged. The text is copied and upper-cased in
    /// one pass, into the stored capacity where it suffices.
    void set(const T& v) {
        T& stored = *this;
        using Traits = std::allocator_traits<typename T::allocator_type>;
        if (std::addressof(v) == std::addressof(stored)) {
            detail::asciiUpperInPlace(stored.data(), stored.size());
        } else if constexpr (Traits::propagate_on_container_copy_assignment::value &&
                             !Traits::is_always_equal::value) {
            stored = v;  // adopts v's allocator, as copy assignment must
            detail::asciiUpperInPlace(stored.data(), stored.size());
        } else {
            stored.resize(v.size());
            detail::asciiUpperCopy(v.data(), v.size(), stored.data());
        }
    }

    /// Upper-cases `v` in place and moves it in: no second buffer is made.
    void set(T&& v) noexcept(std::is_nothrow_move_assignable_v<T>) {
        detail::asciiUpperInPlace(v.data(), v.size());
        T& stored = *this;
        if (std::addressof(v) != std::addressof(stored)) {
            stored = std::move(v);
        }
    }
};

namespace detail {
template <class T>
struct refuses_value<UpperCaseGS<T>> : std::bool_constant<!is_basic_string<T>::value> {};

/// Value assignment makes the upper-cased copy it returns first, then stores the text: into the
/// stored capacity from that copy, or by moving an rvalue in.
template <class T>
struct Assign<T, UpperCaseGS<T>> {
    static T assign(UpperCaseGS<T>& gs, const T& v) {
        T result(v);
        asciiUpperInPlace(result.data(), result.size());
        static_cast<T&>(gs) = result;
        return result;
    }

    static T assign(UpperCaseGS<T>& gs, T&& v) {
        asciiUpperInPlace(v.data(), v.size());
        T result(v);
        T& stored = gs;
        if (std::addressof(v) != std::addressof(stored)) {
            stored = std::move(v);
        }
        return result;
    }
};

/// `modify(fn)` edits the stored text in place and upper-cases it there: no copy is made. A `fn`
/// that throws leaves what it left (the old text, for `append`), upper-cased too, so the text
/// stored is in capitals whatever happens.
template <class T>
struct Modify<T, UpperCaseGS<T>> {
    /// Upper-cases the text it is given when it ends, whether `fn` returned or threw.
    struct Capitalise {
        explicit Capitalise(T& t) noexcept : text(t) {}
        Capitalise(const Capitalise&) = delete;
        Capitalise(Capitalise&&) = delete;
        Capitalise& operator=(const Capitalise&) = delete;
        Capitalise& operator=(Capitalise&&) = delete;
        ~Capitalise() { asciiUpperInPlace(text.data(), text.size()); }

    private:
        T& text;
    };

    template <class Fn>
    static void modify(UpperCaseGS<T>& gs, Fn& fn) noexcept(std::is_nothrow_invocable_v<Fn&, T&>) {
        T& stored = gs;
        const Capitalise capitalise(stored);
        fn(stored);
    }
};
}  // namespace detail

}  // namespace property
