// Observers of old and new values over a thread-safe base, with concurrent writers: each is told a
// value some writer stored, before and after.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/notifying.hpp"

namespace {

using test_support::SharedIntProp;

TEST(OldAndNewValues, ConcurrentWritersOverAThreadSafeBaseAreEachToldAValueAWriterStored) {
    constexpr int writers = 4;
    constexpr int writes = 2000;
    SharedIntProp p;
    std::atomic<int> calls{0};
    std::atomic<int> strays{0};
    // Writer w writes w * 10000 + 1, + 2, ...: every value told must be 0 or one of those.
    const auto written = [](int v) {
        return v == 0 || (v % 10000 >= 1 && v % 10000 <= writes && v / 10000 < writers);
    };
    p.onWrite([&](const int& before, const int& now) {
        calls.fetch_add(1);
        if (!written(before) || !written(now)) {
            strays.fetch_add(1);
        }
    });
    std::vector<std::thread> threads;
    threads.reserve(writers);
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&p, w] {
            for (int i = 1; i <= writes; ++i) {
                p = w * 10000 + i;
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(calls.load(), writers * writes);
    EXPECT_EQ(strays.load(), 0);
}

}  // namespace
