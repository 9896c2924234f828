// Writes to a string source reach the computed properties that read it, whatever the source's
// getter-setter stack and whether the source has observers: `set`, value assignment, and a muted
// write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "property/scoped_mute.hpp"
#include "support/source_writes.hpp"

namespace {

using test_support::computeAfter;
using test_support::SourceWrite;
using test_support::textLength;

using Text = test_support::TextSource;
using Shout = test_support::ShoutSource;

std::vector<SourceWrite> sourceWrites() {
    return {
        {"set of a string",
         [](bool observed) {
             Text s;
             return computeAfter(s, observed, textLength, [](Text& t) { t.set("abc"); });
         },
         {"3", 2}},
        {"value assignment of an upper-cased string",
         [](bool observed) {
             Shout s;
             return computeAfter(s, observed, textLength, [](Shout& t) { t = "abcd"; });
         },
         {"4", 2}},
        {"a muted write",
         [](bool observed) {
             Text s;
             return computeAfter(s, observed, textLength, [](Text& t) {
                 const property::ScopedMute quiet(t);
                 t = "abcde";
             });
         },
         {"5", 2}},
    };
}

TEST(ComputedSourceWrites, EveryWriteToAStringSourceRecomputes) {
    test_support::expectEachOutcome(sourceWrites());
}

}  // namespace
