#pragma once

// Shared helpers of property-bench-peers. Rows are named "<name>/<variant>", where the variant
// is "property" (this library), "qt" (Qt 6's QProperty) or "raw" (the plain code both replace),
// or another word for a second way of doing it with this library; bench/report.py divides one
// variant by another of the same name, measured in the same run. To add rows, add a function
// per variant to a bench/peers/*_peers.cpp file and register it with BENCHMARK(...)->Name(...).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "support.hpp"

// One write per iteration of the measured loop, in every variant: unrolling would turn the
// baseline into a measure of store throughput (several stores per cycle) rather than of a write.
// (g++ does not unroll it at -O2 or -O3.)
#if defined(__clang__)
#define BENCH_NO_UNROLL _Pragma("clang loop unroll(disable)")
#else
#define BENCH_NO_UNROLL
#endif

namespace bench {

/// The values written one after another, each unequal to the one before: 1, 2, 3, ... for
/// `int`; two texts of `bytes` bytes that differ in their last byte, in turn, for strings.
/// `first()` is a value of the same size to start from.
template <class T>
class Values;

template <>
class Values<int> {
public:
    int next() noexcept { return ++last; }
    int first() const noexcept { return 0; }

private:
    int last = 0;
};

template <>
class Values<std::string> {
public:
    explicit Values(std::size_t bytes = 64) : even(text(bytes)), odd(even) { odd.back() = '!'; }
    const std::string& next() noexcept {
        flip = !flip;
        return flip ? odd : even;
    }
    const std::string& first() const noexcept { return even; }

private:
    std::string even;
    std::string odd;
    bool flip = false;
};

/// Writes `values.next()` to `object` once per iteration with `write(object, value)`. The
/// object's address escapes and memory is clobbered after each write, so every variant stores
/// to memory and reloads what it reads, as a write to a member of an object shared with other
/// code does.
template <class Object, class T, class Write>
void writes(benchmark::State& state, Object& object, Values<T>& values, Write write) {
    Object* escaped = &object;
    benchmark::DoNotOptimize(escaped);
    BENCH_NO_UNROLL
    for (auto _ : state) {
        write(object, values.next());
        benchmark::ClobberMemory();
    }
}

/// What every observer of this library and every raw callback does with the value it is given.
template <class T>
void observe(const T& v) {
    benchmark::DoNotOptimize(v);
}

}  // namespace bench
