// Rebinding a computed property when one of the allocations it makes fails: the note of a batch
// it is rebound in, or the backlog of its own observer list when its observer rebinds it. Run
// once per allocation index, with the allocation of that index failing: afterwards the computed
// property is either rebound (it holds its new function of its new sources and follows them) or
// as before (it holds its old value and follows its old sources), never a mix of the two.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <utility>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::Batch;
using property::Computed;
using test_support::injector;
using test_support::Injector;

using Source = property::Property<int, property::NotifyingGS<int>>;

int twice(int v) {
    return 2 * v;
}
int tenTimes(int v) {
    return 10 * v;
}
using Doubled = Computed<int (*)(int), Source>;

/// How a case rebinds `c` from `&twice` of `oldSource` to `&tenTimes` of `newSource`; it may
/// throw std::bad_alloc.
struct RebindCase {
    const char* name;
    std::function<void(Doubled& c, Source& oldSource, Source& newSource)> rebind;
};

void expectRebindIsAllOrNothing(const RebindCase& rebindCase) {
    if constexpr (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    for (long failAt = 0;; ++failAt) {
        SCOPED_TRACE(testing::Message() << rebindCase.name << ", allocation " << failAt);
        Source oldSource(1);
        Source newSource(100);
        Doubled c(&twice, oldSource);
        int calls = 0;  // counted, not logged: recording must not allocate
        c.onWrite([&calls](const int&) { ++calls; });
        injector = Injector{failAt, 0, false};
        bool threw = false;
        try {
            rebindCase.rebind(c, oldSource, newSource);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        const bool failed = injector.failed;
        injector = Injector{};
        if (threw) {
            EXPECT_EQ(c, 2) << "as before: the old value";
            oldSource = 3;
            EXPECT_EQ(c, 6) << "as before: it follows its old source";
            newSource = 101;
            EXPECT_EQ(c, 6) << "as before: the new source is not followed";
        } else {
            EXPECT_EQ(c, 1000) << "rebound: the new function of the new source";
            oldSource = 3;
            EXPECT_EQ(c, 1000) << "rebound: the old source is not followed";
            newSource = 101;
            EXPECT_EQ(c, 1010) << "rebound: it follows its new source";
        }
        if (!failed) {
            EXPECT_FALSE(threw);
            break;  // every allocation index has been tried
        }
    }
}

TEST(ComputedAllocationFailure, RebindIsAllOrNothingWhenABatchCannotNoteIt) {
    expectRebindIsAllOrNothing(
        {"in a batch", [](Doubled& c, Source& /*oldSource*/, Source& newSource) {
             Batch batch;
             property::rebind(c, &tenTimes, newSource);
             batch.end();
         }});
}

TEST(ComputedAllocationFailure, RebindIsAllOrNothingWhenItsObserverRebindsIt) {
    expectRebindIsAllOrNothing(
        {"by its observer", [](Doubled& c, Source& oldSource, Source& newSource) {
             bool done = false;
             const property::ScopedConnection rebinder =
                 c.scopedOnWrite([&c, &newSource, &done](const int&) {
                     if (!std::exchange(done, true)) {
                         property::rebind(c, &tenTimes, newSource);  // queued behind this call
                     }
                 });
             oldSource = 1;  // announced, then the observer rebinds
         }});
}

}  // namespace
