#pragma once

// What the heap holds, counted by the replacements of operator new and delete in heap.cpp (part
// of property-bench-peers only). Single-threaded, as the benchmarks are.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace bench::heap {

/// Allocations made, bytes asked for by them, and bytes asked for and not yet freed.
struct Counts {
    std::size_t allocations;
    std::size_t bytes;
    std::size_t liveBytes;
};

/// The counts since the program started.
Counts now() noexcept;

/// Sets the user counters "allocs" and "bytes": allocations and bytes asked for per iteration of
/// the measured loop, from `before` (taken just before it) to now.
inline void perIteration(benchmark::State& state, const Counts& before) {
    const Counts after = now();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] =
        static_cast<double>(after.allocations - before.allocations) / iterations;
    state.counters["bytes"] = static_cast<double>(after.bytes - before.bytes) / iterations;
}

}  // namespace bench::heap
