#pragma once

// Compiler hints used by the property library's headers: not part of its API, except for the
// one macro a user may define, PROPERTY_NO_FORCED_INLINE.
//
// In an optimised build (NDEBUG defined) a notifying write is inlined at its call site (the test
// for observers, the store and the observers' calls), so that it costs about what writing the
// value and making the observers' calls by hand would; what is rare (writes made by observers,
// tidying up after observers changed) is kept out of line, so that the inlined part stays small.
// In a debug build (NDEBUG not defined), or when the program defines PROPERTY_NO_FORCED_INLINE
// before including any of the library's headers, nothing is forced inline or out of line, so that
// a debugger can step into each function.

#if !defined(NDEBUG) || defined(PROPERTY_NO_FORCED_INLINE)
#define PROPERTY_DETAIL_ALWAYS_INLINE
#define PROPERTY_DETAIL_NOINLINE
#elif defined(__GNUC__) || defined(__clang__)
#define PROPERTY_DETAIL_ALWAYS_INLINE __attribute__((always_inline))
#define PROPERTY_DETAIL_NOINLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define PROPERTY_DETAIL_ALWAYS_INLINE __forceinline
#define PROPERTY_DETAIL_NOINLINE __declspec(noinline)
#else
#define PROPERTY_DETAIL_ALWAYS_INLINE
#define PROPERTY_DETAIL_NOINLINE
#endif

#if defined(__GNUC__) || defined(__clang__)
#define PROPERTY_DETAIL_LIKELY(condition) __builtin_expect(static_cast<bool>(condition), 1)
#define PROPERTY_DETAIL_UNLIKELY(condition) __builtin_expect(static_cast<bool>(condition), 0)
#else
#define PROPERTY_DETAIL_LIKELY(condition) (condition)
#define PROPERTY_DETAIL_UNLIKELY(condition) (condition)
#endif

// The quiet test of NotifyingGS::set (no observer, nothing computed: only store), whose other
// path is as hot: write_int_0/property (g++: without a hint, the store is laid out of line and
// the write jumps twice), write_int_2/property and write_string_0/property (clang++: its
// LIKELY, 2000 to 1, lays the observed write out as cold code; 4 to 1 keeps both in the loop).
#if defined(__clang__) && defined(__has_builtin)
#if __has_builtin(__builtin_expect_with_probability)  // clang++ 11 and later
#define PROPERTY_DETAIL_USUALLY(condition) \
    __builtin_expect_with_probability(static_cast<bool>(condition), 1, 0.8)
#endif
#endif
#ifndef PROPERTY_DETAIL_USUALLY
#define PROPERTY_DETAIL_USUALLY(condition) PROPERTY_DETAIL_LIKELY(condition)
#endif
