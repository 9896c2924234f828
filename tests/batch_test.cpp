// Batches: writes stored at once, announced once per property with the last value, computed
// properties recomputed once, when the outermost batch ends; and what ending a batch does with an
// exception from an observer or a computing function.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "property/scoped_mute.hpp"
#include "support/notifying.hpp"

namespace {

using property::Batch;
using property::Computed;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::StringProp;

/// Two sources, a computed sum, and observers of all three.
struct Fixture {
    IntProp a{1};
    IntProp b{2};
    int runs = 0;
    Computed<std::function<int(int, int)>, IntProp, IntProp> sum{[this](int x, int y) {
                                                                     ++runs;
                                                                     return x + y;
                                                                 },
                                                                 a, b};
    Log log;
    Fixture() {
        a.onWrite(recorder<int>(log, "a"));
        b.onChange(recorder<int>(log, "b"));
        sum.onWrite(recorder<int>(log, "sum"));
    }
};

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

TEST(Batch, ObserverExceptionAtTheEndReachesEndAndDropsTheRestWithValuesStored) {
    Fixture f;
    f.b.onChange([](const int&) { throw std::runtime_error("observer"); });
    Batch batch;
    f.a = 3;
    f.b = 4;
    EXPECT_THROW(batch.end(), std::runtime_error);
    EXPECT_EQ(f.sum, 7);                    // recomputed before any observer ran
    EXPECT_EQ(f.log, (Log{"a=3", "b=4"}));  // sum's announcement was dropped
    f.log.clear();
    f.a = 0;  // nothing is left held
    EXPECT_EQ(f.log, (Log{"a=0", "sum=4"}));
}

TEST(Batch, ComputingExceptionAtTheEndKeepsThatValueAnnouncesTheRestAndReachesEnd) {
    Fixture f;
    Computed fussy(
        [](int v) {
            if (v > 100) {
                throw std::range_error("too big");
            }
            return v;
        },
        f.a);
    Batch batch;
    f.a = 500;
    EXPECT_THROW(batch.end(), std::range_error);
    EXPECT_EQ(fussy, 1);
    EXPECT_EQ(f.sum, 502);
    EXPECT_EQ(f.log, (Log{"a=500", "sum=502"}));
}

TEST(Batch, DestructorLetsTheExceptionOutWhenTheScopeEndsNormally) {
    Fixture f;
    f.a.onWrite([](const int&) { throw std::runtime_error("observer"); });
    EXPECT_THROW(
        {
            Batch batch;
            f.a = 2;
        },
        std::runtime_error);
    EXPECT_EQ(f.sum, 4);
}

TEST(Batch, DestructorDuringAnExceptionEndsTheBatchAndLetsThatExceptionCarryOn) {
    Fixture f;
    f.a.onWrite([](const int&) { throw std::runtime_error("observer"); });
    try {
        Batch batch;
        f.a = 2;
        throw std::logic_error("the scope's own");
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "the scope's own");  // no std::terminate
    }
    EXPECT_EQ(f.sum, 4);
    EXPECT_EQ(f.log, (Log{"a=2"}));  // announced up to the observer that threw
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
        EXPECT_EQ(f.sum, 8);  // announced, and so recomputed, at once
    }
    EXPECT_EQ(pairs, (Log{"1->4", "4->6"}));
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

}  // namespace
