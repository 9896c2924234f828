#pragma once

// Ordering properties of std::optional with libstdc++ 12 and older in C++20.
//
// There, std::optional's operator<=>(const optional<T>&, const U&) excludes only U that are
// optionals themselves, so for a class derived from an optional (as Property<std::optional<X>>
// is) its constraint asks whether X orders with that class, which asks the same operator again:
// any comparison of such a property fails to compile (LWG 3566; later releases exclude every U
// derived from an optional). Telling that library that such a property is an optional removes
// the operator from consideration, as the corrected rule does, and the comparisons below it
// (Property's own, and optional's for two optionals) order the property as its value.

#include <cstddef>  // _GLIBCXX_RELEASE

#if defined(__GLIBCXX__) && defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE <= 12 && \
    __cplusplus > 201703L
#include <optional>
#include <type_traits>

#ifdef __cpp_lib_three_way_comparison
namespace property {
template <class T, class GS>
class Property;
}  // namespace property

namespace property::detail {
template <class T, class GS>
std::true_type derivesFromOptionalProperty(const Property<std::optional<T>, GS>*);
std::false_type derivesFromOptionalProperty(const volatile void*);

/// Whether `P` is, or derives from, a property of a `std::optional`.
template <class P>
inline constexpr bool is_optional_property_v =
    decltype(derivesFromOptionalProperty(static_cast<P*>(nullptr)))::value;
}  // namespace property::detail

namespace std {
// NOLINTBEGIN(cert-dcl58-cpp,bugprone-reserved-identifier): the fix is for this library's own
// trait, which has no public spelling.
template <class P>
requires ::property::detail::is_optional_property_v<P>
inline constexpr bool __is_optional_v<P> = true;
// NOLINTEND(cert-dcl58-cpp,bugprone-reserved-identifier)
}  // namespace std
#endif
#endif
