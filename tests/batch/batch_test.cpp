// Batches: writes stored at once, announced once per property with the last value, computed
// properties recomputed once, when the outermost batch ends; with mutes, observers of old and new
// values, properties destroyed meanwhile and observers that open batches of their own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "property/scoped_mute.hpp"
#include "support/batch.hpp"
#include "support/notifying.hpp"

namespace {

using property::Batch;
using property::Computed;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::StringProp;

using Fixture = test_support::BatchFixture;

TEST(Batch, WritesAreStoredAtOnceAndAnnouncedOnceWithTheLastValueAtTheEnd) {
    Fixture f;
    {
        Batch batch;
        f.a = 10;
        f.a = 20;
        f.b = 5;
        EXPECT_EQ(f.a, 20);   // stored at once
        EXPECT_EQ(f.sum, 3);  // computed properties wait for the end
        EXPECT_TRUE(f.log.empty());
    }
    EXPECT_EQ(f.sum, 25);
    EXPECT_EQ(f.runs, 2);  // made, then once for the batch
    EXPECT_EQ(f.log, (Log{"a=20", "b=5", "sum=25"}));
}

TEST(Batch, ChangeOnlyObserversHearOfAPropertyThatAWriteOfTheBatchChanged) {
    Fixture f;
    {
        Batch batch;
        f.b = 2;  // equal: b's change-only observer is not called
        f.a = 1;
    }
    EXPECT_EQ(f.log, (Log{"a=1", "sum=3"}));
}

TEST(Batch, NestedBatchesAnnounceOnlyWhenTheOutermostEnds) {
    Fixture f;
    Batch outer;
    {
        Batch inner;
        f.a = 7;
        inner.end();
        inner.end();  // once only
        EXPECT_TRUE(f.log.empty());
    }
    f.b = 1;
    EXPECT_TRUE(f.log.empty());
    outer.end();
    EXPECT_EQ(f.log, (Log{"a=7", "b=1", "sum=8"}));
    f.a = 1;  // outside any batch again: announced at once
    EXPECT_EQ(f.log.back(), "sum=2");
}

TEST(Batch, WritesMadeWhileMutedStayUnannouncedAndComputedPropertiesFollow) {
    Fixture f;
    {
        Batch batch;
        property::ScopedMute quiet(f.a);
        f.a = 8;
    }
    EXPECT_EQ(f.log, (Log{"sum=10"}));
}

TEST(Batch, ObserversOfOldAndNewValuesHearOfEachWriteAtOnce) {
    Fixture f;
    Log pairs;
    f.a.onWrite([&pairs](const int& before, const int& now) {
        pairs.push_back(std::to_string(before) + "->" + std::to_string(now));
    });
    {
        Batch batch;
        f.a = 4;
        f.a = 6;
        EXPECT_EQ(pairs, (Log{"1->4", "4->6"}));  // announced at once
        EXPECT_EQ(f.sum, 3);                      // computed properties still wait for the end
    }
    EXPECT_EQ(pairs, (Log{"1->4", "4->6"}));
    EXPECT_EQ(f.sum, 8);
    EXPECT_EQ(f.runs, 2);  // made, then once for the batch
}

TEST(Batch, PropertiesDestroyedDuringABatchAreForgotten) {
    Fixture f;
    {
        Batch batch;
        auto gone = std::make_unique<StringProp>("x");
        gone->onWrite([](const std::string&) { FAIL() << "destroyed, never announced"; });
        *gone = std::string("y");
        auto computed = std::make_unique<Computed<std::function<int(int)>, IntProp>>(
            [](int v) { return v; }, f.a);
        computed->onWrite([](const int&) { FAIL() << "destroyed, never announced"; });
        f.a = 9;
        gone.reset();
        computed.reset();
    }
    EXPECT_EQ(f.log, (Log{"a=9", "sum=11"}));
}

TEST(Batch, ObserversMayOpenBatchesAndWriteWhileABatchEnds) {
    Fixture f;
    IntProp c(0);
    Computed total([](int s, int v) { return s + v; }, f.sum, c);
    Log seen;
    total.onWrite(recorder<int>(seen, "total"));
    f.a.onWrite([&](const int& v) {
        Batch inner;
        c = v * 100;
    });
    {
        Batch batch;
        f.a = 2;
    }
    EXPECT_EQ(total, 204);
    EXPECT_EQ(seen.back(), "total=204");
}

TEST(Batch, BatchesAndComputingFunctionsHoldWritesBackAfterAnyNumberOfWritesOutsideThem) {
    // A thread stays counted as using the graph for a number of observed writes made outside any
    // batch, then is uncounted; a batch or a recomputation after them must count it again. So
    // what is announced, and when, must not depend on how many such writes came before.
    constexpr unsigned idle = property::detail::idleWritesToLower;
    auto run = [](unsigned before) {
        Fixture f;
        IntProp side(0);
        int glitches = 0;
        side.onWrite([&](const int& v) {
            f.log.push_back("side=" + std::to_string(v));
            glitches += f.sum == f.a + f.b ? 0 : 1;
        });
        Computed writer(
            [&side](int v) {
                side = v;  // a computing function's write: held until the recomputation ends
                return v;
            },
            f.sum);
        auto idleWrites = [&] {
            for (unsigned i = 0; i < before; ++i) {
                side = -1;
            }
            EXPECT_EQ(f.log.size(), before);  // announced at once, outside any batch
            f.log.clear();
        };
        f.log.clear();
        idleWrites();
        {
            Batch batch;
            side = 1;
            f.a = 10;
            EXPECT_TRUE(f.log.empty());
        }
        Log seen = f.log;
        f.log.clear();
        idleWrites();
        f.b = 3;  // outside any batch
        seen.insert(seen.end(), f.log.begin(), f.log.end());
        EXPECT_EQ(glitches, 0);
        return seen;
    };
    const Log first = run(0);
    // At the batch's end the function's write is announced as the recomputation ends, then the
    // batch's own notes (side with its last value); outside a batch, before b's observers.
    EXPECT_EQ(first, (Log{"side=12", "side=12", "a=10", "sum=12", "side=13", "b=3", "sum=13"}));
    for (const unsigned before : {1U, idle - 1, idle, idle + 1, 3 * idle}) {
        SCOPED_TRACE(before);
        EXPECT_EQ(run(before), first);
    }
}

}  // namespace
