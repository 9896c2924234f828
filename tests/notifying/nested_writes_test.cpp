// Nested writes: a write made by an observer is stored at once and announced after the current
// announcement has reached everyone, in the order made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/notifying.hpp"

namespace {

using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::SharedIntProp;
using test_support::StringProp;
using test_support::text;

// Nested writes: a write made by an observer is stored at once and announced after the current
// announcement has reached everyone.
template <class P, class V>
void checkNestedWrites(const V& outer, const V& nested1, const V& nested2) {
    P p;
    Log log;
    std::vector<V> seenByWriterAfterWrite;
    p.onWrite(recorder<V>(log, "a"));
    // Connected between a and c, so the log shows whether c still hears the outer value before any
    // nested one. Only the outer value triggers writes: the nested values must differ from it, or
    // the observer would answer its own writes without end.
    p.onWrite([&](const V& v) {
        log.push_back("writer=" + text(v));
        if (v == outer) {
            p = nested1;
            // Read back inside the observer, this must already be nested1, although no observer
            // has been told of it yet.
            seenByWriterAfterWrite.push_back(p.get());
            p.set(nested2);
            seenByWriterAfterWrite.push_back(p.get());
        }
    });
    p.onWrite(recorder<V>(log, "c"));
    p = outer;
    const std::string o = text(outer);
    const std::string n1 = text(nested1);
    const std::string n2 = text(nested2);
    // With 1, 2, 3 this reads a=1, writer=1, c=1, then the same three for 2, then for 3.
    // Announcing at once instead would put a=2 ahead of c=1.
    EXPECT_EQ(log, (Log{"a=" + o, "writer=" + o, "c=" + o, "a=" + n1, "writer=" + n1, "c=" + n1,
                        "a=" + n2, "writer=" + n2, "c=" + n2}));
    EXPECT_EQ(seenByWriterAfterWrite, (std::vector<V>{nested1, nested2}));
    EXPECT_EQ(p.get(), nested2);
}

TEST(NotifyingGS, NestedWritesAreAnnouncedAfterTheCurrentOneInTheOrderMade) {
    checkNestedWrites<IntProp>(1, 2, 3);
    checkNestedWrites<SharedIntProp>(1, 2, 3);
    checkNestedWrites<StringProp>(std::string("outer"), std::string("first nested"),
                                  std::string("second nested"));
}

TEST(NotifyingGS, NestedWritesReachChangeObserversOnlyWhenTheyChangedTheValue) {
    IntProp p;
    Log log;
    bool wrote = false;
    p.onWrite([&](const int&) {
        // The observer also hears the two writes below; without the flag it would repeat them
        // forever.
        if (!wrote) {
            wrote = true;
            p = 1;  // equal: announced to write observers only
            p = 2;
        }
    });
    p.onChange(recorder<int>(log, "change"));
    p.onWrite(recorder<int>(log, "write"));
    p = 1;
    // Each write is compared with the value stored just before it, not with the latest one: the
    // nested 1 follows a stored 1 and gives only "write=1", while 2 follows 1 and gives both
    // entries.
    EXPECT_EQ(log, (Log{"change=1", "write=1", "write=1", "change=2", "write=2"}));
}

TEST(NotifyingGS, NestedWriteOfAnotherPropertyIsAnnouncedAtOnce) {
    IntProp source;
    IntProp mirror;
    Log log;
    source.onWrite([&](const int& v) {
        // No announcement of mirror is in progress, so its observer runs inside this assignment,
        // before the push_back below it.
        mirror = v * 10;
        log.push_back("source=" + text(v));
    });
    mirror.onWrite(recorder<int>(log, "mirror"));
    source = 4;
    EXPECT_EQ(log, (Log{"mirror=40", "source=4"}));
}

template <class P>
void checkCountdown() {
    P countdown;
    Log log;
    countdown.onWrite([&](const int& v) {
        // Ends the chain: the writes of 2, 1 and 0 come from here, and hearing 0 writes nothing
        // more.
        if (v > 0) {
            countdown = v - 1;
        }
    });
    // Connected after the writer, yet it must hear 3 first, because the write of 2 waits until 3
    // has reached it too.
    countdown.onWrite(recorder<int>(log, "seen"));
    countdown = 3;
    EXPECT_EQ(log, (Log{"seen=3", "seen=2", "seen=1", "seen=0"}));
}

TEST(NotifyingGS, ObserverMayKeepWritingUntilItIsSatisfied) {
    checkCountdown<IntProp>();
    checkCountdown<SharedIntProp>();
}

}  // namespace
