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

/// Sets the user counters "allocs" and "bytes" to `allocations` and `bytes` per iteration of the
/// measured loop.
inline void setPerIteration(benchmark::State& state, std::size_t allocations, std::size_t bytes) {
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / iterations;
    state.counters["bytes"] = static_cast<double>(bytes) / iterations;
}

/// Sets the user counters "allocs" and "bytes": allocations and bytes asked for per iteration of
/// the measured loop, from `before` (taken just before it) to now.
inline void perIteration(benchmark::State& state, const Counts& before) {
    const Counts after = now();
    setPerIteration(state, after.allocations - before.allocations, after.bytes - before.bytes);
}

/// The allocations and bytes asked for in chosen stretches of the measured loop, added up: what
/// one operation of each iteration asks for, without the rest of the iteration.
class Tally {
public:
    /// Adds what was asked for from `before` (taken as the stretch began) to now.
    void add(const Counts& before) noexcept {
        const Counts after = now();
        allocations += after.allocations - before.allocations;
        bytes += after.bytes - before.bytes;
    }

    /// Sets the user counters "allocs" and "bytes": what the stretches asked for, per iteration.
    void perIteration(benchmark::State& state) const { setPerIteration(state, allocations, bytes); }

private:
    std::size_t allocations = 0;
    std::size_t bytes = 0;
};

}  // namespace bench::heap
