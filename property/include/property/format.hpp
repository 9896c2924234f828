#pragma once

/// \file
/// Formatting with `std::format`, where the standard library offers it (`__cpp_lib_format`): a
/// property formats exactly as its value does, format specifier included. Elsewhere this
/// header declares nothing. (For {fmt}, see property/fmt.hpp.)
///
///     property::Property<int> count(7);
///     std::format("{:04}", count);  // "0007"

#include "property/property.hpp"

#if __has_include(<version>)
#include <version>
#endif

#if defined(__cpp_lib_format)
#include <format>

/// Formats a property with the formatter of its value, wherever the value is formattable.
template <class T, class GS, class Char>
struct std::formatter<property::Property<T, GS>, Char> : std::formatter<T, Char> {
    /// Writes the value as `formatter<T>` does, with the parsed specifier.
    template <class Context>
    auto format(const property::Property<T, GS>& p, Context& ctx) const {
        return std::formatter<T, Char>::format(property::detail::shown_value(p), ctx);
    }
};
#endif
