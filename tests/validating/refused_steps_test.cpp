// A refused write announces nothing, whatever the validation builds on: compound assignment,
// increments and modify over an atomic notifying base are one atomic step whose refused result
// is never handed to the getter-setters below, as a refused value assignment never is.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"

namespace {

using property::AtomicGS;
using property::InvalidValue;
using property::NotifyingGS;
using property::OnInvalid;
using property::PrimitiveGS;
using property::Property;
using property::TransformGS;
using property::ValidatingGS;

/// Lets values up to 3 through.
struct AtMostThree {
    constexpr bool operator()(int v) const noexcept { return v <= 3; }
};

/// Passes the first value it sees after `arm()`, then refuses every value: a check whose verdict
/// changes between the check made before an atomic step and the one inside it, as when another
/// thread writes in between.
struct FirstOnly {
    static int& calls() {
        static int n = 0;
        return n;
    }
    static void arm() { calls() = 0; }
    bool operator()(int /*v*/) const noexcept { return calls()++ == 0; }
};

/// Stores what it is given.
struct Same {
    constexpr int operator()(int v) const noexcept { return v; }
};

template <class Check, OnInvalid On, class Base>
using Checked = ValidatingGS<int, Check, On, Base>;
using Atomic = NotifyingGS<int, AtomicGS<int>>;
using Plain = NotifyingGS<int, PrimitiveGS<int>>;

/// What the observers of every kind were told: "w<new>", "b<before>><new>", "c<new>".
template <class P>
struct Heard {
    explicit Heard(P& p) {
        p.onWrite([this](const int& v) { log.push_back("w" + std::to_string(v)); });
        p.onWrite([this](const int& before, const int& now) {
            log.push_back("b" + std::to_string(before) + ">" + std::to_string(now));
        });
        p.onChange([this](const int& v) { log.push_back("c" + std::to_string(v)); });
    }
    std::vector<std::string> log;
};

/// Every write of a primitive property, each refused from 3 (the result would be above 3), with
/// what the expression yields (the property's value where it yields the property).
template <class P>
std::vector<std::pair<const char*, std::function<int(P&)>>> refusedWrites() {
    return {
        {"p += 1", [](P& p) { return (p += 1).get(); }},
        {"p -= -2", [](P& p) { return (p -= -2).get(); }},
        {"p *= 2", [](P& p) { return (p *= 2).get(); }},
        {"p |= 4", [](P& p) { return (p |= 4).get(); }},
        {"p <<= 1", [](P& p) { return (p <<= 1).get(); }},
        {"++p", [](P& p) { return (++p).get(); }},
        {"p++", [](P& p) { return p++; }},
        {"p.modify",
         [](P& p) {
             p.modify([](int& v) { v = 9; });
             return p.get();
         }},
        {"p = 4", [](P& p) { return (p = 4).get(); }},
        {"p.set(4)",
         [](P& p) {
             p.set(4);
             return p.get();
         }},
    };
}

// The getter-setters the validation builds on, and those stacked above it.
using Asserting = Property<int, Checked<AtMostThree, OnInvalid::assertInDebug, Atomic>>;
using Stacks = ::testing::Types<
    Property<int, Checked<AtMostThree, OnInvalid::reject, Atomic>>,
    Property<int, Checked<AtMostThree, OnInvalid::reject, Plain>>,
    Property<int, Checked<AtMostThree, OnInvalid::reject, TransformGS<int, Same, Atomic>>>,
    Property<int, TransformGS<int, Same, Checked<AtMostThree, OnInvalid::reject, Atomic>>>,
    Asserting>;

template <class P>
class RefusedWrites : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef NDEBUG
        if constexpr (std::is_same_v<P, Asserting>) {
            GTEST_SKIP() << "assertInDebug stops the program in a debug build";
        }
#endif
    }
};
TYPED_TEST_SUITE(RefusedWrites, Stacks, );

TYPED_TEST(RefusedWrites, AreAnnouncedToNoObserverAndLeaveTheValue) {
    for (const auto& [write, run] : refusedWrites<TypeParam>()) {
        SCOPED_TRACE(write);
        TypeParam p(3);
        Heard<TypeParam> heard(p);
        EXPECT_EQ(run(p), 3);
        EXPECT_EQ(p.get(), 3);
        EXPECT_EQ(heard.log, std::vector<std::string>{});
    }
}

TYPED_TEST(RefusedWrites, LeaveTheNextAcceptedWriteAnnouncedOnce) {
    TypeParam p(3);
    Heard<TypeParam> heard(p);
    p += 1;
    --p;
    EXPECT_EQ(p.get(), 2);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"w2", "b3>2", "c2"}));
}

TEST(RefusedWrites, ThrowFromTheAtomicStepWithNothingAnnounced) {
    using P = Property<int, Checked<AtMostThree, OnInvalid::throwError, Atomic>>;
    for (const auto& [write, run] : refusedWrites<P>()) {
        SCOPED_TRACE(write);
        P p(3);
        Heard<P> heard(p);
        EXPECT_THROW(run(p), InvalidValue<int>);
        EXPECT_EQ(p.get(), 3);
        EXPECT_EQ(heard.log, std::vector<std::string>{});
    }
}

// The check made before the atomic step passes and the one inside it refuses, as when another
// thread's write comes between them: the step stores and announces nothing.
template <class P>
class RefusedInsideTheStep : public ::testing::Test {};
using AtomicStacks = ::testing::Types<
    Property<int, Checked<FirstOnly, OnInvalid::reject, Atomic>>,
    Property<int, TransformGS<int, Same, Checked<FirstOnly, OnInvalid::reject, Atomic>>>,
    Property<int, Checked<FirstOnly, OnInvalid::reject, AtomicGS<int>>>>;
TYPED_TEST_SUITE(RefusedInsideTheStep, AtomicStacks, );

TYPED_TEST(RefusedInsideTheStep, StoresAndAnnouncesNothing) {
    TypeParam p;
    std::vector<int> told;
    if constexpr (std::is_base_of_v<Atomic, TypeParam>) {
        p.onWrite([&told](const int& v) { told.push_back(v); });
    }
    FirstOnly::arm();
    EXPECT_EQ(p++, 0);
    EXPECT_EQ(p.get(), 0);
    EXPECT_EQ(told, std::vector<int>{});
    EXPECT_GE(FirstOnly::calls(), 2);
}

/// Lets values up to a thousand through.
struct AtMostAThousand {
    constexpr bool operator()(int v) const noexcept { return v <= 1000; }
};

// Threads stepping a capped count past its cap: each step that was stored is announced once, and
// none of those refused (often only inside the atomic step, after another thread's) is.
TEST(RefusedWrites, ThreadsSteppingPastTheCapAnnounceOnlyTheStepsStored) {
    Property<int, Checked<AtMostAThousand, OnInvalid::reject, Atomic>> count;
    std::atomic<int> told{0};
    count.onWrite([&told](const int& /*v*/) { told.fetch_add(1); });
    constexpr int threads = 4;
    std::vector<std::vector<int>> drawn(threads);
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&count, &mine = drawn[static_cast<std::size_t>(t)]] {
            for (int i = 0; i < 600; ++i) {
                mine.push_back(count++);
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    std::vector<int> stored;
    for (const std::vector<int>& mine : drawn) {
        for (const int before : mine) {
            if (before < 1000) {
                stored.push_back(before);
            } else {
                EXPECT_EQ(before, 1000);  // refused: the value it left
            }
        }
    }
    std::sort(stored.begin(), stored.end());
    std::vector<int> each(1000);
    std::iota(each.begin(), each.end(), 0);
    EXPECT_EQ(stored, each);
    EXPECT_EQ(count.get(), 1000);
    EXPECT_EQ(told.load(), 1000);
}

}  // namespace
