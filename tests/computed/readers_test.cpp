// A write to a source meets the same rules whatever else reads that source: a computed property
// alone (which nothing reads), beside another computed property, read in turn by a third, or
// with the source's own observers called first. A computing function that throws or writes, an
// observer that throws and an observer that writes to the source are each tried on every such
// graph.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;

using Fn = std::function<int(int)>;
using Of = Computed<Fn, IntProp>;
using OfTracked = Computed<Fn, Of>;

/// What reads the source `a` besides `tracked`, the computed property under test.
struct Readers {
    const char* name;
    bool sourceObserved;  // `a` has an observer of its own
    bool other;           // another computed property reads `a` (unobserved)
    bool further;         // a computed property reads `tracked` (observed)
};

void PrintTo(const Readers& r, std::ostream* os) {
    *os << r.name;
}

/// `tracked` is ten times `a`; its function writes `a` to `side` from 100 on, and throws for a
/// negative `a` and for 101 (after that write). Its observer logs, throws when told `throwAt`
/// and writes `rewrite` to `a` when told `rewriteAt`.
class ComputedReaders : public ::testing::TestWithParam<Readers> {
protected:
    ComputedReaders() {
        const Readers& r = GetParam();
        side.onWrite(recorder<int>(log, "side"));
        if (r.sourceObserved) {
            a.onWrite(recorder<int>(log, "a"));
        }
        if (r.other) {
            other.emplace(Fn([](int v) { return v + 1; }), a);
        }
        if (r.further) {
            further.emplace(Fn([](int v) { return v + 1; }), tracked);
            further->onWrite(recorder<int>(log, "further"));
        }
        tracked.onWrite([this](const int& v) {
            log.push_back("tracked=" + std::to_string(v));
            if (v == throwAt) {
                throw std::runtime_error("observer");
            }
            if (v == rewriteAt) {
                a = rewrite;
            }
        });
    }

    /// What the observers log for a write of `v` to `a` after which `tracked` holds `now`
    /// (announced unless its function failed): `a`'s observers first, then the computed
    /// properties', each after those it reads.
    Log expectedAfter(int v, int now, bool trackedAnnounced = true) const {
        const Readers& r = GetParam();
        Log l;
        if (r.sourceObserved) {
            l.push_back("a=" + std::to_string(v));
        }
        if (trackedAnnounced) {
            l.push_back("tracked=" + std::to_string(now));
        }
        if (r.further) {
            l.push_back("further=" + std::to_string(now + 1));
        }
        return l;
    }

    IntProp a{1};
    IntProp side{0};
    Of tracked{Fn([this](int v) {
                   if (v >= 100) {
                       side = v;
                   }
                   if (v < 0 || v == 101) {
                       throw std::domain_error("refused");
                   }
                   return v * 10;
               }),
               a};
    std::optional<Of> other;
    std::optional<OfTracked> further;
    Log log;
    int throwAt = -1;
    int rewriteAt = -1;
    int rewrite = 0;
};

TEST_P(ComputedReaders, AThrowingFunctionKeepsItsValueUnannouncedAndReachesTheWriter) {
    EXPECT_THROW(a = -2, std::domain_error);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(tracked, 10);  // its last value
    // The rest is recomputed and announced before the exception leaves.
    EXPECT_EQ(log, expectedAfter(-2, 10, false));
    if (other) {
        EXPECT_EQ(*other, -1);
    }
    log.clear();
    a = 2;
    EXPECT_EQ(log, expectedAfter(2, 20));  // it follows again
}

TEST_P(ComputedReaders, AnObserversExceptionReachesTheWriterAndTheNextWriteIsAnnounced) {
    throwAt = 30;
    EXPECT_THROW(a = 3, std::runtime_error);
    EXPECT_EQ(tracked, 30);  // every value stays stored
    if (further) {
        EXPECT_EQ(*further, 31);
    }
    log.clear();
    a = 4;
    EXPECT_EQ(log, expectedAfter(4, 40));
}

TEST_P(ComputedReaders, AnObserversWriteToTheSourceIsRecomputedAtOnceAndAnnouncedAfter) {
    rewriteAt = 50;
    rewrite = 6;
    a = 5;
    EXPECT_EQ(a, 6);
    EXPECT_EQ(tracked, 60);
    if (other) {
        EXPECT_EQ(*other, 7);
    }
    // tracked's observer writes 6: everything is recomputed at once, `a`'s observers are called,
    // and the computed properties' announcements wait for those already waiting (further's, of
    // the first write, which then tells the current value).
    const Readers& r = GetParam();
    Log expected;
    if (r.sourceObserved) {
        expected.push_back("a=5");
    }
    expected.push_back("tracked=50");
    if (r.sourceObserved) {
        expected.push_back("a=6");
    }
    if (r.further) {
        expected.push_back("further=61");
    }
    expected.push_back("tracked=60");
    EXPECT_EQ(log, expected);
}

TEST_P(ComputedReaders, AFunctionsWritesAreAnnouncedOnceTheRecomputationEndsEvenIfItThrows) {
    // They are made as in a batch that ends once every property the write recomputes is: before
    // `a`'s own observers, which run after the recomputation.
    a = 100;
    Log expected = expectedAfter(100, 1000);
    expected.insert(expected.begin(), "side=100");
    EXPECT_EQ(log, expected);
    log.clear();
    EXPECT_THROW(a = 101, std::domain_error);
    EXPECT_EQ(side, 101);
    EXPECT_EQ(tracked, 1000);
    expected = expectedAfter(101, 1000, false);
    expected.insert(expected.begin(), "side=101");
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(Computed, ComputedReaders,
                         ::testing::Values(Readers{"alone", false, false, false},
                                           Readers{"source observed", true, false, false},
                                           Readers{"beside another", false, true, false},
                                           Readers{"read further", false, false, true},
                                           Readers{"all of them", true, true, true}));

}  // namespace
