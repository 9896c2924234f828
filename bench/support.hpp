#pragma once

// Shared helpers of the benchmarks. Every benchmark is named "<operation>/<variant>/<bytes>";
// bench/report.py divides each variant's time by the time of the variant "raw" of the same
// operation and size, measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

/// Value sizes in bytes that show how a cost grows with the value: 8 B to 1 MiB.
inline const std::vector<std::size_t> valueSizes = {8, 64, 512, 4096, 65536, 1u << 20};

/// Mixed-case English text of `n` bytes, the same for every caller.
inline std::string text(std::size_t n) {
    static const std::string sample =
        "The quick brown Fox jumps over the lazy Dog; TR's name is 42, isn't it? ";
    std::string s;
    s.reserve(n);
    while (s.size() < n) {
        s.append(sample, 0, std::min(sample.size(), n - s.size()));
    }
    return s;
}

/// Registers `body` as "<operation>/<variant>/<size>" for each of `sizes`. `body(state, size)`
/// runs the measured loop; the benchmark also reports `size` bytes handled per iteration.
template <class Body>
void registerSized(const std::string& operation, const std::string& variant,
                   const std::vector<std::size_t>& sizes, Body body) {
    for (const std::size_t size : sizes) {
        const std::string name = operation + "/" + variant + "/" + std::to_string(size);
        benchmark::RegisterBenchmark(name.c_str(), [body, size](benchmark::State& state) {
            body(state, size);
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                    static_cast<std::int64_t>(size));
        });
    }
}

/// Runs `op(object)` once per iteration. The object is treated as read and written by unseen
/// code before each call, so nothing about it is hoisted out of the loop.
template <class Object, class Op>
void measure(benchmark::State& state, Object& object, Op op) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(object);
        op(object);
        benchmark::ClobberMemory();
    }
}

}  // namespace bench
