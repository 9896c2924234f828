// Computed properties and threads: a graph (sources, the properties computed from them, batches)
// is used by one thread at a time, and distinct graphs on distinct threads at once, since the
// state of propagations and batches is kept per thread. Run under ThreadSanitizer in CI.

#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;

TEST(ComputedThreads, DistinctGraphsPropagateAndBatchOnDistinctThreadsAtOnce) {
    constexpr int threads = 4;
    constexpr int writes = 2000;
    std::vector<int> finals(threads, 0);
    std::vector<int> stale(threads, 0);
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([t, &finals, &stale] {
            IntProp a(0);
            IntProp b(0);
            Computed left([](int x) { return x + 1; }, a);
            Computed right([](int x) { return x * 2; }, a);
            Computed total([](int l, int r, int y) { return l + r + y; }, left, right, b);
            int wrong = 0;
            total.onWrite([&](const int& v) { wrong += v == (a + 1) + 2 * a + b ? 0 : 1; });
            for (int i = 0; i < writes; ++i) {
                if (i % 3 == 0) {
                    property::Batch batch;
                    a = i;
                    b = t;
                } else {
                    a = i;
                }
            }
            finals[static_cast<std::size_t>(t)] = total;
            stale[static_cast<std::size_t>(t)] = wrong;
        });
    }
    for (std::thread& th : pool) {
        th.join();
    }
    for (int t = 0; t < threads; ++t) {
        const int last = writes - 1;
        EXPECT_EQ(finals[static_cast<std::size_t>(t)], last + 1 + 2 * last + t);
        EXPECT_EQ(stale[static_cast<std::size_t>(t)], 0);
    }
}

}  // namespace
