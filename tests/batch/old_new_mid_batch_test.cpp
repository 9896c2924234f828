// A property written in a batch, then given an observer of old and new values: from then on its
// writes are announced at once, and the batch's end announces it only if a write came after the
// last one announced at once, so no observer hears of one write twice.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Batch;
using property::Computed;
using property::Connection;
using test_support::IntProp;
using test_support::Log;
using test_support::pairRecorder;
using test_support::recorder;

struct MidBatchCase {
    const char* name;
    bool computed;      // a computed property reads the written one
    bool keeperLeaves;  // the observer of old and new values is disconnected...
    bool writeAgain;    // ...and the property written once more
    Log expected;
};

void PrintTo(const MidBatchCase& c, std::ostream* os) {
    *os << c.name;
}

class OldNewObserverJoinsMidBatch : public ::testing::TestWithParam<MidBatchCase> {};

TEST_P(OldNewObserverJoinsMidBatch, EachWriteIsAnnouncedOnce) {
    const MidBatchCase& c = GetParam();
    IntProp p{0};
    Log log;
    p.onWrite(recorder<int>(log, "write"));
    std::unique_ptr<Computed<std::function<int(int)>, IntProp>> twice;
    if (c.computed) {
        twice = std::make_unique<Computed<std::function<int(int)>, IntProp>>(
            [](int v) { return 2 * v; }, p);
        twice->onWrite(recorder<int>(log, "twice"));
    }
    {
        Batch batch;
        p = 2;
        const Connection keeper = p.onChange(pairRecorder<int>(log, "change"));
        p = 3;  // announced at once, to every observer
        if (c.keeperLeaves) {
            p.disconnect(keeper);
        }
        if (c.writeAgain) {
            p = 4;  // noted again: announced when the batch ends
        }
        log.push_back("end");
    }
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OldNewObserverJoinsMidBatch,
    ::testing::Values(MidBatchCase{"alone", false, false, false,
                                   Log{"write=3", "change:2->3", "end"}},
                      MidBatchCase{"readByAComputedOne", true, false, false,
                                   Log{"write=3", "change:2->3", "end", "twice=6"}},
                      MidBatchCase{"leftWithoutAnotherWrite", false, true, false,
                                   Log{"write=3", "change:2->3", "end"}},
                      MidBatchCase{"writtenAgainOnceItLeft", false, true, true,
                                   Log{"write=3", "change:2->3", "end", "write=4"}},
                      MidBatchCase{"readAndWrittenAgainOnceItLeft", true, true, true,
                                   Log{"write=3", "change:2->3", "end", "write=4", "twice=8"}}),
    [](const ::testing::TestParamInfo<MidBatchCase>& c) { return std::string(c.param.name); });

}  // namespace
