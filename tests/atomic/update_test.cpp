// Compound assignment and increments of an atomic property are atomic read-modify-writes: threads
// doing them at once lose no update (run under ThreadSanitizer in CI).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"

namespace {

using property::AtomicGS;
using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::TransformGS;
using property::ValidatingGS;

/// Keeps values at most one million, far above what the threads reach.
struct AtMostAMillion {
    // The additions come to at most 5 * 20000 = 100000 even without the subtractions, so the cap
    // never trims a result and the exact total can still be expected.
    constexpr long long operator()(long long v) const { return v > 1000000 ? 1000000 : v; }
};

constexpr int threads = 4;
constexpr int rounds = 5000;

/// Each thread, `rounds` times: `++p`, `p++`, `p += 3`, `p -= 1`, `--p` (a gain of 3 a round).
template <class P>
void stepFromEveryThread(P& p) {
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&p, &go] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int i = 0; i < rounds; ++i) {
                // The mix covers prefix, postfix and compound forms: 1 + 1 + 3 - 1 - 1 = 3. A
                // thread's own share goes 1, 2, 5, 4, 3 within a round, so the total never drops
                // below zero, however the threads interleave.
                ++p;
                p++;
                p += 3;
                p -= 1;
                --p;
            }
        });
    }
    go.store(true);
    for (std::thread& w : workers) {
        w.join();
    }
}

// 3 * 4 * 5000 = 60000; a single lost step would leave another total.
constexpr long long expected = 3LL * threads * rounds;
// Five operators a round make 5 * 4 * 5000 = 100000 writes.
constexpr int writes = 5 * threads * rounds;

TEST(AtomicUpdate, ThreadsSteppingAnAtomicPropertyLoseNoUpdate) {
    Property<long long, AtomicGS<long long>> count;
    stepFromEveryThread(count);
    EXPECT_EQ(count.get(), expected);

    Property<double, AtomicGS<double>> real;
    stepFromEveryThread(real);
    // Whole numbers of this size are exact in a double, so comparing for equality is sound.
    EXPECT_EQ(real.get(), static_cast<double>(expected));
}

TEST(AtomicUpdate, ATransformOverAnAtomicBaseLosesNoUpdate) {
    Property<long long, TransformGS<long long, AtMostAMillion, AtomicGS<long long>>> count;
    stepFromEveryThread(count);
    EXPECT_EQ(count.get(), expected);
}

/// Accepts values that are not negative.
struct NotNegative {
    constexpr bool operator()(long long v) const { return v >= 0; }
};

TEST(AtomicUpdate, AValidatingPropertyOverAnAtomicBaseLosesNoUpdateAndChecksEachResult) {
    Property<long long,
             ValidatingGS<long long, NotNegative, OnInvalid::reject, AtomicGS<long long>>>
        count;
    // No intermediate total is negative, so nothing is rejected here and the full sum must arrive.
    stepFromEveryThread(count);
    EXPECT_EQ(count.get(), expected);

    Property<long long,
             ValidatingGS<long long, NotNegative, OnInvalid::reject, AtomicGS<long long>>>
        zero;
    // The check applies to the result, not the operand: 0 - 1 and 0 - 5 are both negative, so each
    // step is dropped and 0 stays.
    --zero;
    zero -= 5;
    EXPECT_EQ(zero.get(), 0);
    Property<long long,
             ValidatingGS<long long, NotNegative, OnInvalid::throwError, AtomicGS<long long>>>
        strict(1);
    // 1 - 2 = -1 fails the check, and the exception must leave the stored 1 untouched.
    EXPECT_THROW(strict -= 2, property::InvalidValue<long long>);
    EXPECT_EQ(strict.get(), 1);
}

TEST(AtomicUpdate, ANotifyingPropertyOverAnAtomicBaseAnnouncesEachUpdateOnce) {
    Property<long long, NotifyingGS<long long, AtomicGS<long long>>> count;
    // Observers are called on the stepping threads, possibly several at once, hence an atomic
    // counter.
    std::atomic<int> told{0};
    count.onWrite([&told](const long long& /*v*/) { told.fetch_add(1); });
    stepFromEveryThread(count);
    EXPECT_EQ(count.get(), expected);
    EXPECT_EQ(told.load(), writes);
}

TEST(AtomicUpdate, APostfixStepReturnsTheValueItReplaced) {
    Property<int, AtomicGS<int>> ticket;
    // Each thread appends only to its own inner vector, and the outer one keeps its size while
    // they run, so no lock is needed.
    std::vector<std::vector<int>> drawn(threads);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&ticket, &mine = drawn[static_cast<std::size_t>(t)]] {
            for (int i = 0; i < rounds; ++i) {
                // The returned number must come from the same atomic step that adds one. With a
                // separate read, two threads could draw the same ticket.
                mine.push_back(ticket++);
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    // Every ticket from 0 to threads * rounds - 1 was drawn exactly once.
    const std::size_t tickets = std::size_t{threads} * std::size_t{rounds};
    std::vector<int> times(tickets, 0);
    for (const std::vector<int>& mine : drawn) {
        for (const int n : mine) {
            // The bounds-checked access makes a ticket outside the range throw instead of writing
            // past the end.
            ++times.at(static_cast<std::size_t>(n));
        }
    }
    // As many draws as slots were made, so a ticket drawn twice leaves another at zero and the
    // count of ones falls short of 20000.
    EXPECT_EQ(static_cast<std::size_t>(std::count(times.begin(), times.end(), 1)), tickets);
}

}  // namespace
