// Computed properties in a batch: whatever is written or rebound in it, each is recomputed and
// announced at the batch's end only, once, and no observer of a computed property sees another
// that disagrees with its sources. A source observed with old and new values is still announced
// at once, write by write.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Batch;
using property::Computed;
using test_support::IntProp;
using test_support::Log;
using test_support::pairRecorder;
using test_support::recorder;

int twice(int v) {
    return 2 * v;
}
int plus(int x, int y) {
    return x + y;
}

/// `a`, observed with old and new values, and `b`; `fromA` (2a, observed for changes only),
/// `fromB` (2b) and `sum` (a + b). Each computed property's observer checks all three against
/// their sources.
struct Graph {
    IntProp a{1};
    IntProp b{2};
    Computed<int (*)(int), IntProp> fromA{&twice, a};
    Computed<int (*)(int), IntProp> fromB{&twice, b};
    Computed<int (*)(int, int), IntProp, IntProp> sum{&plus, a, b};
    const IntProp* fromASource = &a;  // what fromA is bound to
    Log log;
    int glitches = 0;

    Graph() {
        a.onWrite(pairRecorder<int>(log, "a"));
        b.onWrite(recorder<int>(log, "b"));
        fromA.onChange(checked("fromA"));
        fromB.onWrite(checked("fromB"));
        sum.onWrite(checked("sum"));
    }

    std::function<void(const int&)> checked(const std::string& name) {
        return [this, record = recorder<int>(log, name)](const int& v) {
            record(v);
            const bool agree = fromA == 2 * *fromASource && fromB == 2 * b && sum == a + b;
            glitches += agree ? 0 : 1;
        };
    }

    void rebindFromAToB() {
        property::rebind(fromA, &twice, b);
        fromASource = &b;
    }
};

Log sorted(Log log) {
    std::sort(log.begin(), log.end());
    return log;
}

struct BatchCase {
    const char* name;
    std::function<void(Graph&)> writes;  // made in one batch
    Log duringBatch;                     // what was announced before it ended
    Log atEnd;                           // what its end announced, in any order
};

const std::vector<BatchCase>& batchCases() {
    static const std::vector<BatchCase> cases = {
        {"a source observed with old and new values, written after another",
         [](Graph& g) {
             g.b = 5;
             g.a = 4;
         },
         {"a:1->4"},
         {"b=5", "fromA=8", "fromB=10", "sum=9"}},
        {"a source observed with old and new values, written twice",
         [](Graph& g) {
             g.a = 4;
             g.a = 6;
         },
         {"a:1->4", "a:4->6"},
         {"fromA=12", "sum=8"}},
        {"a computed property rebound to a source written before",
         [](Graph& g) {
             g.b = 5;
             g.rebindFromAToB();
         },
         {},
         {"b=5", "fromA=10", "fromB=10", "sum=6"}},
        {"a computed property rebound to a source written after",
         [](Graph& g) {
             g.rebindFromAToB();
             g.b = 5;
         },
         {},
         {"b=5", "fromA=10", "fromB=10", "sum=6"}},
        {"a computed property rebound, then its old source written",
         [](Graph& g) {
             g.rebindFromAToB();
             g.a = 7;
         },
         {"a:1->7"},
         {"fromA=4", "sum=9"}},
    };
    return cases;
}

class ComputedInABatch : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ComputedInABatch, IsRecomputedAndAnnouncedOnceAtTheEndAndNoObserverSeesAGlitch) {
    const BatchCase& c = batchCases()[GetParam()];
    SCOPED_TRACE(c.name);
    Graph g;
    Log during;
    {
        Batch batch;
        c.writes(g);
        during = g.log;
        g.log.clear();
    }
    EXPECT_EQ(during, c.duringBatch);
    EXPECT_EQ(sorted(g.log), sorted(c.atEnd));
    EXPECT_EQ(g.glitches, 0);
    EXPECT_EQ(g.fromA, 2 * *g.fromASource);
    EXPECT_EQ(g.sum, g.a + g.b);
}

INSTANTIATE_TEST_SUITE_P(Batch, ComputedInABatch, ::testing::Range<std::size_t>(0, 5));

TEST(Batch, ASourceObservedWithOldAndNewValuesLeavesItsComputedPropertiesToTheEnd) {
    Graph g;
    Batch batch;
    g.a = 4;
    EXPECT_EQ(g.a, 4);
    EXPECT_EQ(g.fromA, 2);  // as every computed property in a batch: its value until the end
    EXPECT_EQ(g.sum, 3);
    batch.end();
    EXPECT_EQ(g.fromA, 8);
    EXPECT_EQ(g.sum, 6);
}

}  // namespace
