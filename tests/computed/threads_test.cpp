// Computed properties and threads: a graph (sources, the properties computed from them, batches)
// is used by one thread at a time, and distinct graphs on distinct threads at once, since the
// state of propagations and batches is kept per thread. Run under ThreadSanitizer in CI.

#include <gtest/gtest.h>

#include <cstddef>
#include <future>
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

TEST(ComputedThreads, ABatchOnOneThreadHoldsBackNoWriteOfAnother) {
    // While one thread's batch is open, another thread's observed writes are announced at once,
    // and its own batch holds back only its own writes.
    IntProp mine(0);
    int mineHeard = 0;
    mine.onWrite([&](const int&) { ++mineHeard; });
    std::promise<void> opened;
    std::promise<void> checked;
    std::thread other([&] {
        property::Batch batch;
        IntProp held(0);
        int heard = 0;
        held.onWrite([&](const int&) { ++heard; });
        held = 1;
        opened.set_value();
        checked.get_future().wait();
        EXPECT_EQ(heard, 0);
        batch.end();
        EXPECT_EQ(heard, 1);
    });
    opened.get_future().wait();
    mine = 1;
    EXPECT_EQ(mineHeard, 1);  // at once
    {
        property::Batch batch;
        mine = 2;
        EXPECT_EQ(mineHeard, 1);
    }
    EXPECT_EQ(mineHeard, 2);
    mine = 3;
    EXPECT_EQ(mineHeard, 3);
    checked.set_value();
    other.join();
}

}  // namespace
