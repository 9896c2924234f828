#pragma once

// Shared helpers of the benchmarks. Every benchmark is named "<operation>/<variant>/<bytes>";
// bench/report.py divides each variant's time by the time of the variant "raw" of the same
// operation and size, measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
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

/// An empty string with room for `like.size()` characters whose buffer lies at the same address
/// modulo 64 as `like`'s. Some memcpy implementations copy many times slower when source and
/// destination are misaligned with each other (rep movsb on some AMD processors, by 20x at
/// 64 KiB), so every variant that copies `like` into a reused buffer gets the same alignment.
inline std::string alignedLike(const std::string& like) {
    static std::vector<std::string> rejected;  // kept, so the next allocation lands elsewhere
    for (int attempt = 0; attempt < 256; ++attempt) {
        std::string s;
        s.reserve(like.size());
        const auto distance = reinterpret_cast<std::uintptr_t>(s.data()) -
                              reinterpret_cast<std::uintptr_t>(like.data());
        if (distance % 64 == 0 || like.size() < 64) {
            return s;
        }
        rejected.push_back(std::move(s));
    }
    return std::string();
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
