#pragma once

/// \file
/// Formatting with {fmt}: a property formats exactly as its value does, format specifier
/// included. Opt-in: the rest of the library never includes {fmt}; include this header (it brings
/// in <fmt/format.h> and <fmt/ranges.h>) where properties are formatted.
///
///     property::Property<int> count(7);
///     fmt::format("{:04}", count);  // "0007"
///     property::Property<std::vector<int>> sizes(std::vector<int>{1, 2});
///     fmt::format("{}", sizes);     // "[1, 2]"

#include <type_traits>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "property/property.hpp"

/// Formats a property with the formatter of its value, wherever the value is formattable.
template <class T, class GS, class Char>
struct fmt::formatter<property::Property<T, GS>, Char,
                      std::enable_if_t<fmt::is_formattable<T, Char>::value>>
    : fmt::formatter<T, Char> {
    /// Writes the value as `formatter<T>` does, with the parsed specifier.
    template <class Context>
    auto format(const property::Property<T, GS>& p, Context& ctx) const -> decltype(ctx.out()) {
        return fmt::formatter<T, Char>::format(property::detail::shown_value(p), ctx);
    }
};

// fmt's formatters for ranges and tuples would match a property of a container or of a tuple as
// well as the one above; they stand aside, and the value's own formatter is used through it.
template <class T, class GS, class Char>
struct fmt::range_format_kind<property::Property<T, GS>, Char>
    : std::integral_constant<fmt::range_format, fmt::range_format::disabled> {};

template <class T, class GS>
struct fmt::is_tuple_like<property::Property<T, GS>> : std::false_type {};
