// A source or a computed property that goes first: the others keep their last values, no call
// dangles, and a source read by none announces its writes as before.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "property/computed.hpp"
#include "support/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::SumOf;

TEST(Computed, DestroyingASourceFirstLeavesTheLastValueAndNoDanglingCall) {
    IntProp kept(1);
    auto gone = std::make_unique<IntProp>(2);
    int runs = 0;
    Computed sum(
        [&runs](int x, int y) {
            ++runs;
            return x + y;
        },
        kept, *gone);
    Computed twice([](int s) { return 2 * s; }, sum);
    gone.reset();
    kept = 10;  // sum no longer reads kept either: under ASan a dangling read would be caught
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(twice, 6);
}

TEST(Computed, DestroyingAComputedPropertyDisconnectsItFromItsSources) {
    IntProp a(1);
    int runs = 0;
    auto counted = [&runs](int v) {
        ++runs;
        return v;
    };
    {
        Computed first(counted, a);
        Computed second([](int v) { return v + 1; }, first);
        auto third = std::make_unique<Computed<decltype(counted), IntProp>>(counted, a);
        third.reset();  // from the middle of a's dependents
        a = 2;
        EXPECT_EQ(runs, 3);  // two constructions, one recompute of first
        EXPECT_EQ(second, 3);
    }
    a = 3;
    EXPECT_EQ(runs, 3);
}

// Once the last computed property reading an observed source has ended, the source's writes leave
// the graph's path: they must be announced as before, every write and every nested write in order,
// a change-only observer skipping the equal ones, however the computed properties came and went.
TEST(Computed, AnObservedSourceAnnouncesAsBeforeOnceItsLastComputedReaderEnds) {
    struct Case {
        const char* name;
        bool computedBeforeObservers;  // else made while they are connected
        bool endedInsideAnObserver;    // else after the writes that it followed
    };
    const Case cases[] = {
        {"ComputedFirstEndedOutside", true, false},
        {"ComputedFirstEndedInsideAnObserver", true, true},
        {"ObserversFirstEndedOutside", false, false},
        {"ObserversFirstEndedInsideAnObserver", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntProp a(1);
        Log log;
        std::unique_ptr<SumOf> plus;
        IntProp one(1);
        if (c.computedBeforeObservers) {
            plus = std::make_unique<SumOf>(one, a);
        }
        a.onWrite([&](int v) {
            log.push_back("w=" + std::to_string(v));
            if (v == 3 && c.endedInsideAnObserver) {
                plus.reset();
            }
            if (v == 5) {
                a = 6;  // nested: announced after this write has reached every observer
            }
        });
        a.onChange(recorder<int>(log, "c"));
        if (!c.computedBeforeObservers) {
            plus = std::make_unique<SumOf>(one, a);
        }
        a = 2;
        EXPECT_EQ(*plus, 3);
        a = 3;
        if (!c.endedInsideAnObserver) {
            EXPECT_EQ(*plus, 4);
            plus.reset();
        }
        ASSERT_EQ(plus, nullptr);
        a = 3;
        a = 5;
        const Log expected = {"w=2", "c=2", "w=3", "c=3", "w=3", "w=5", "c=5", "w=6", "c=6"};
        EXPECT_EQ(log, expected);
        EXPECT_EQ(a, 6);
    }
}

}  // namespace
