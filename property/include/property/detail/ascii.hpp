#pragma once

// Internal: the ASCII upper-casing used by UpperCaseGS. Not part of the library's API.

#include <cstddef>

namespace property::detail {

/// Replaces each of the 26 ASCII letters a to z in `[s, s + n)` by its capital and leaves every
/// other code unit unchanged, independent of the locale.
template <class CharT>
constexpr void asciiUpperInPlace(CharT* s, std::size_t n) noexcept {
    for (std::size_t i = 0; i < n; ++i) {
        if (s[i] >= CharT('a') && s[i] <= CharT('z')) {
            s[i] = static_cast<CharT>(s[i] - (CharT('a') - CharT('A')));
        }
    }
}

}  // namespace property::detail
