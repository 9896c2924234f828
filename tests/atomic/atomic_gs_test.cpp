// The atomic getter-setter: a primitive property that several threads may read and write at
// once, alone and beneath the transforming and notifying getter-setters.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"

namespace {

using property::AtomicGS;
using property::NotifyingGS;
using property::Property;
using property::TransformGS;

template <class T>
using Shared = Property<T, AtomicGS<T>>;

enum class Mode : std::uint8_t { off, on };

template <class T>
class AtomicProperty : public ::testing::Test {};

using Primitives = ::testing::Types<bool, char, std::int8_t, unsigned short, int, long long,
                                    std::uint64_t, float, double, Mode>;
TYPED_TEST_SUITE(AtomicProperty, Primitives, );

// The cast of 1 gives a value other than T{} for each listed type, for instance true for bool and
// Mode::on for the enumeration, so a store that did nothing would be noticed.
TYPED_TEST(AtomicProperty, HoldsZeroStoresConvertsAndCopiesALoadedValue) {
    using T = TypeParam;
    // Sharing costs no room: the property is exactly as large as the atomic it holds.
    static_assert(sizeof(Shared<T>) == sizeof(std::atomic<T>));
    static_assert(std::is_nothrow_copy_constructible_v<Shared<T>>);
    // A reference to the stored value would let callers read and write around the atomic
    // operations, so only conversion to a value may exist.
    static_assert(!std::is_convertible_v<Shared<T>&, T&>);

    Shared<T> p;
    EXPECT_EQ(p.get(), T{});
    const T one = static_cast<T>(1);
    Shared<T>& self = (p = one);
    EXPECT_EQ(&self, &p);
    const T converted = p;
    EXPECT_EQ(converted, one);

    // std::atomic itself cannot be copied, so the copy has to start from a value loaded out of p.
    // Writing p afterwards must leave the copy at one.
    const Shared<T> copy(p);
    p.set(T{});
    EXPECT_EQ(copy.get(), one);
    Shared<T> assigned;
    assigned = copy;
    EXPECT_EQ(static_cast<T>(assigned), one);
}

/// Writer w writes the values w * range + 1 .. w * range + range, so every value read can be
/// traced to exactly one writer (0 is the initial value).
constexpr int writers = 4;
constexpr int readers = 2;
constexpr int writesPerWriter = 20000;
constexpr int readsPerReader = 40000;
// With 20000 writes each, writer 0 covers 1 to 20000 and writer 3 covers 60001 to 80000; the
// blocks touch but never overlap.
constexpr int range = writesPerWriter;

bool someWriterWrote(int v) {
    return v == 0 || (v >= 1 && v <= writers * range);
}

/// Runs the writers and readers over `p` at once; returns the number of reads that saw a value
/// no writer wrote.
template <class P>
int hammer(P& p) {
    std::atomic<int> strays{0};
    // Threads spin on this flag until all have been created; otherwise the first could finish
    // before the last starts, and little would overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    threads.reserve(writers + readers);
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&p, &go, w] {
            while (!go.load()) {
            }
            for (int i = 1; i <= writesPerWriter; ++i) {
                p = w * range + i;
            }
        });
    }
    for (int r = 0; r < readers; ++r) {
        threads.emplace_back([&p, &go, &strays] {
            while (!go.load()) {
            }
            for (int i = 0; i < readsPerReader; ++i) {
                // One conversion makes one load, and the check then judges that local copy.
                // Reading p again could give a different value.
                const int v = p;
                if (!someWriterWrote(v)) {
                    strays.fetch_add(1);
                }
            }
        });
    }
    go.store(true);
    for (std::thread& t : threads) {
        t.join();
    }
    // The joins above make each thread's counts visible here.
    return strays.load();
}

TEST(AtomicGS, ManyWritersAndReadersSeeOnlyWrittenValues) {
    Shared<int> p;
    EXPECT_EQ(hammer(p), 0);
    const int last = p;
    // A writer's last value is w * range + range, such as 40000 for writer 1, and one thread's
    // writes to an atomic keep their order. What remains is therefore a multiple of range.
    EXPECT_EQ(last % range, 0) << "the last write of some writer is what remains";
    EXPECT_TRUE(someWriterWrote(last));
}

// Setting the lowest bit turns 4 into 5 and leaves 5 as it is, so an even value heard or read
// later, other than the initial 0, would have skipped the transform.
struct OddOnly {
    int operator()(int v) const noexcept { return v | 1; }
};

// Each writer sets its own copy before its first write. It stays -1 on other threads, which lets
// an observer tell which writer's thread it is running on.
thread_local int writerOnThisThread = -1;

// Getter-setters built on an atomic one stay marked as safe to share between threads.
static_assert(std::is_base_of_v<property::ThreadSafeGS, AtomicGS<int>>);
// The mark is a base class, so it has to be passed on by each layer from the one beneath it.
// Notifying over its default base, checked last, must not carry it.
static_assert(std::is_base_of_v<property::ThreadSafeGS, TransformGS<int, OddOnly, AtomicGS<int>>>);
static_assert(std::is_base_of_v<property::ThreadSafeGS, NotifyingGS<int, AtomicGS<int>>>);
static_assert(!std::is_base_of_v<property::ThreadSafeGS, NotifyingGS<int>>);

TEST(AtomicGS, ComposesWithTransformAndNotifyOnTheWritingThread) {
    Property<int, NotifyingGS<int, TransformGS<int, OddOnly, AtomicGS<int>>>> p;
    static_assert(sizeof(TransformGS<int, OddOnly, AtomicGS<int>>) == sizeof(std::atomic<int>));

    // The observers run on several writer threads at once, so their counters are atomic.
    std::atomic<int> evenSeen{0};
    std::atomic<int> strays{0};
    std::atomic<int> calls{0};
    const std::thread::id registering = std::this_thread::get_id();
    std::atomic<int> onRegisteringThread{0};
    p.onWrite([&](const int& v) {
        calls.fetch_add(1);
        if (v % 2 == 0) {
            evenSeen.fetch_add(1);
        }
        // The observer hears the transformed value: an odd input arrives unchanged and an even one
        // arrives one higher, so either v or v - 1 is what the writer assigned.
        if (!someWriterWrote(v) && !someWriterWrote(v - 1)) {
            strays.fetch_add(1);
        }
        if (std::this_thread::get_id() == registering) {
            onRegisteringThread.fetch_add(1);
        }
    });

    // Atomics can be neither copied nor moved, so the vector is built at its full size and never
    // grows.
    std::vector<std::atomic<int>> callsPerWriter(writers);
    p.onWrite([&](const int&) {
        if (writerOnThisThread >= 0) {
            callsPerWriter[static_cast<std::size_t>(writerOnThisThread)].fetch_add(1);
        }
    });

    std::vector<std::thread> threads;
    threads.reserve(writers + readers);
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&p, w] {
            writerOnThisThread = w;
            for (int i = 1; i <= writesPerWriter / 4; ++i) {
                p = w * range + i;
            }
        });
    }
    for (int r = 0; r < readers; ++r) {
        threads.emplace_back([&p, &strays] {
            for (int i = 0; i < readsPerReader / 4; ++i) {
                const int v = p;
                // 0 is the one even value allowed, because a reader may run before the first
                // write.
                if (v % 2 == 0 && v != 0) {
                    strays.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // Each of the 4 * 5000 writes is announced, even one that stores an equal value: inputs 2 and
    // 3 both become 3 and count as two calls.
    EXPECT_EQ(calls.load(), writers * (writesPerWriter / 4));
    EXPECT_EQ(evenSeen.load(), 0);
    EXPECT_EQ(strays.load(), 0);
    // The registering thread makes no writes of its own, so a call on it would mean that an
    // announcement had been handed over to another thread.
    EXPECT_EQ(onRegisteringThread.load(), 0);
    for (int w = 0; w < writers; ++w) {
        EXPECT_EQ(callsPerWriter[static_cast<std::size_t>(w)].load(), writesPerWriter / 4)
            << "writer " << w;
    }
}

}  // namespace
