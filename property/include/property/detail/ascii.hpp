#pragma once

// Internal: the ASCII upper-casing used by UpperCaseGS. Not part of the library's API.
//
// The entry points are asciiUpperInPlace and asciiUpperCopy. Single-byte code units take a fast
// path: SSE2 where the target has it (every x86-64), otherwise eight bytes at a time in a 64-bit
// word. Both map exactly a to z onto A to Z. Wider code units use the plain loop.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define PROPERTY_DETAIL_ASCII_SSE2 1
#endif

namespace property::detail {

/// True while the enclosing constexpr function is being evaluated by the compiler.
constexpr bool isConstantEvaluated() noexcept {
#if defined(__cpp_lib_is_constant_evaluated)
    return std::is_constant_evaluated();
#elif defined(__GNUC__) || defined(__clang__) || (defined(_MSC_VER) && _MSC_VER >= 1925)
    return __builtin_is_constant_evaluated();
#else
    return false;
#endif
}

/// Upper-cases one code unit.
template <class CharT>
constexpr CharT asciiUpper(CharT c) noexcept {
    return c >= CharT('a') && c <= CharT('z') ? static_cast<CharT>(c - (CharT('a') - CharT('A')))
                                              : c;
}

// Each path below writes the upper-case form of `[from, from + n)` to `[to, to + n)`; the two
// ranges are either the same (upper-casing in place) or disjoint.

/// The plain loop, for any code unit type.
template <class CharT>
constexpr void asciiUpperLoop(const CharT* from, std::size_t n, CharT* to) noexcept {
    for (std::size_t i = 0; i < n; ++i) {
        to[i] = asciiUpper(from[i]);
    }
}

/// Upper-cases the eight bytes of `w` independently. A byte is a lower-case letter when its top
/// bit is clear and its low seven bits lie in ['a', 'z']; adding 0x80 - 'a' (or 0x80 - 'z' - 1)
/// to seven bits sets the byte's top bit exactly when they are at least 'a' (or above 'z'), and
/// never carries into the next byte. The top bit of each letter, shifted down to 0x20, flips its
/// case.
constexpr std::uint64_t asciiUpperWord(std::uint64_t w) noexcept {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t tops = ones * 0x80u;
    const std::uint64_t low7 = w & ~tops;
    const std::uint64_t atLeastA = low7 + ones * (0x80u - 'a');
    const std::uint64_t aboveZ = low7 + ones * (0x80u - 'z' - 1u);
    const std::uint64_t letters = atLeastA & ~aboveZ & ~w & tops;
    return w ^ (letters >> 2);
}

inline void asciiUpperWordAt(const char* from, char* to) noexcept {
    std::uint64_t w;
    std::memcpy(&w, from, sizeof w);
    w = asciiUpperWord(w);
    std::memcpy(to, &w, sizeof w);
}

/// Eight bytes at a time; portable. The last, partial word overlaps the one before it, which is
/// harmless because upper-casing twice is upper-casing once.
inline void asciiUpperWords(const char* from, std::size_t n, char* to) noexcept {
    if (n < 8) {
        asciiUpperLoop(from, n, to);
        return;
    }
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        asciiUpperWordAt(from + i, to + i);
    }
    if (i < n) {
        asciiUpperWordAt(from + n - 8, to + n - 8);
    }
}

#if defined(PROPERTY_DETAIL_ASCII_SSE2)
/// Upper-cases 16 bytes. Adding 0x80 - 'a' moves 'a' to -128, the smallest signed byte, so the
/// letters are exactly the bytes now below -128 + 26.
inline __m128i asciiUpperBlock(__m128i v) noexcept {
    const __m128i shifted = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
    const __m128i letters = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    return _mm_xor_si128(v, _mm_and_si128(letters, _mm_set1_epi8(0x20)));
}

inline void asciiUpperBlockAt(const char* from, char* to) noexcept {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), asciiUpperBlock(v));
}

/// Sixteen bytes at a time with SSE2, four blocks per step; the last, partial block overlaps the
/// one before it. Fewer than 16 bytes go through the word path.
inline void asciiUpperSse2(const char* from, std::size_t n, char* to) noexcept {
    if (n < 16) {
        asciiUpperWords(from, n, to);
        return;
    }
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        asciiUpperBlockAt(from + i, to + i);
        asciiUpperBlockAt(from + i + 16, to + i + 16);
        asciiUpperBlockAt(from + i + 32, to + i + 32);
        asciiUpperBlockAt(from + i + 48, to + i + 48);
    }
    for (; i + 16 <= n; i += 16) {
        asciiUpperBlockAt(from + i, to + i);
    }
    if (i < n) {
        asciiUpperBlockAt(from + n - 16, to + n - 16);
    }
}
#endif

/// Writes `[from, from + n)` to `[to, to + n)` with each of the 26 ASCII letters a to z replaced
/// by its capital and every other code unit unchanged, independent of the locale. The ranges
/// must be the same or disjoint. One pass: copying and upper-casing cost about one copy.
template <class CharT>
constexpr void asciiUpperCopy(const CharT* from, std::size_t n, CharT* to) noexcept {
    if constexpr (sizeof(CharT) == 1) {
        if (!isConstantEvaluated()) {
            // Any object may be accessed through char.
            const char* source = reinterpret_cast<const char*>(from);
            char* target = reinterpret_cast<char*>(to);
#if defined(PROPERTY_DETAIL_ASCII_SSE2)
            asciiUpperSse2(source, n, target);
#else
            asciiUpperWords(source, n, target);
#endif
            return;
        }
    }
    asciiUpperLoop(from, n, to);
}

/// Replaces each of the 26 ASCII letters a to z in `[s, s + n)` by its capital and leaves every
/// other code unit unchanged, independent of the locale.
template <class CharT>
constexpr void asciiUpperInPlace(CharT* s, std::size_t n) noexcept {
    asciiUpperCopy(s, n, s);
}

}  // namespace property::detail
