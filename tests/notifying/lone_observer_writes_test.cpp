// A property with exactly one observer that writes to the property, then returns or throws: the
// write it made is announced after it returns, and dropped when it throws.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/notifying.hpp"

namespace {

using test_support::IntProp;
using test_support::Log;
using test_support::StringProp;
using test_support::text;

template <class P, class V>
void checkLoneObserverWriting(const V& first, const V& nested, const V& later) {
    for (const bool thenThrow : {false, true}) {
        P p;
        Log log;
        p.onWrite([&](const V& v) {
            log.push_back("lone=" + text(v));
            if (v == first) {
                p = nested;
                log.push_back("stored=" + text(p.get()));
                if (thenThrow) {
                    throw std::runtime_error("threw");
                }
            }
        });
        if (thenThrow) {
            EXPECT_THROW(p = first, std::runtime_error);
        } else {
            p = first;
        }
        EXPECT_EQ(p.get(), nested);
        p = later;
        const std::string f = text(first);
        const std::string n = text(nested);
        const std::string l = text(later);
        // A thrown exception drops the announcement of the write made meanwhile.
        const Log expected = thenThrow ? Log{"lone=" + f, "stored=" + n, "lone=" + l}
                                       : Log{"lone=" + f, "stored=" + n, "lone=" + n, "lone=" + l};
        EXPECT_EQ(log, expected) << (thenThrow ? "then throw" : "return");
    }
}

TEST(NotifyingGS, LoneObserverWritingIsAnnouncedAfterItReturns) {
    checkLoneObserverWriting<IntProp>(1, 10, 2);
    checkLoneObserverWriting<StringProp>(std::string("first"), std::string("nested"),
                                         std::string("later"));
}

}  // namespace
