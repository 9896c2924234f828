// A class-type value whose announcement is in progress while its stored value is rewritten
// before the list hears of it: a computed property recomputed by its own observer's write to a
// source, and a batch's end announcing a property with an observer of old and new values. Every
// observer still hears the value announced first, then the new one.

#include <gtest/gtest.h>

#include <string>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using namespace test_support;

TEST(StoredValueRewritten, ComputedObserverWritingItsSourceLetsLaterObserversHearTheValueFirst) {
    StringProp source("a");
    property::Computed shout([](const std::string& s) { return s + "!"; }, source);
    Log log;
    shout.onWrite([&](const std::string& v) {
        log.push_back("first=" + v);
        if (v == "b!") {
            source = "c";  // recomputes `shout` at once; its announcement waits its turn
        }
    });
    shout.onWrite(recorder<std::string>(log, "second"));

    source = "b";

    EXPECT_EQ(log, (Log{"first=b!", "second=b!", "first=c!", "second=c!"}));
    EXPECT_EQ(static_cast<const std::string&>(shout), "c!");
}

TEST(StoredValueRewritten, BatchEndTellsAnOldAndNewObserverTheValueForItsBeforeDespiteAWrite) {
    StringProp p("start");
    Log log;
    p.onWrite([&](const std::string& v) {
        log.push_back("plain=" + v);
        if (v == "batched") {
            p = "nested";
        }
    });
    {
        property::Batch batch;
        p = "batched";
        // Connected after the batch's write: the batch's end announces it with no value before,
        // which then stands for itself.
        p.onWrite(pairRecorder<std::string>(log, "pair"));
    }

    EXPECT_EQ(log, (Log{"plain=batched", "pair:batched->batched", "plain=nested",
                        "pair:batched->nested"}));
}

}  // namespace
