#pragma once

// Compiler hints used by the property library's headers: not part of its API.
//
// A notifying write is inlined whole at its call site (the test for observers, the store and,
// with one observer, the call to it), so that it costs about what writing the value and making
// that call by hand would; what is rare (announcing to several observers, writes made by
// observers, tidying up) is kept out of line so that the inlined part stays small.

#if defined(__GNUC__) || defined(__clang__)
#define PROPERTY_DETAIL_ALWAYS_INLINE __attribute__((always_inline))
#define PROPERTY_DETAIL_NOINLINE __attribute__((noinline))
#define PROPERTY_DETAIL_LIKELY(condition) __builtin_expect(static_cast<bool>(condition), 1)
#define PROPERTY_DETAIL_UNLIKELY(condition) __builtin_expect(static_cast<bool>(condition), 0)
#elif defined(_MSC_VER)
#define PROPERTY_DETAIL_ALWAYS_INLINE __forceinline
#define PROPERTY_DETAIL_NOINLINE __declspec(noinline)
#define PROPERTY_DETAIL_LIKELY(condition) (condition)
#define PROPERTY_DETAIL_UNLIKELY(condition) (condition)
#else
#define PROPERTY_DETAIL_ALWAYS_INLINE
#define PROPERTY_DETAIL_NOINLINE
#define PROPERTY_DETAIL_LIKELY(condition) (condition)
#define PROPERTY_DETAIL_UNLIKELY(condition) (condition)
#endif
