// In-place edits with `modify` of a string or vector source reach the computed properties that
// read it, whatever the source's getter-setter stack and whether the source has observers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "support/source_writes.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using test_support::computeAfter;
using test_support::SourceWrite;
using test_support::textLength;

using Text = test_support::TextSource;
using Shout = test_support::ShoutSource;
using Numbers = Property<std::vector<int>, NotifyingGS<std::vector<int>>>;

// A size_t result, which the expected outcomes spell as decimal text such as "2".
const auto size = [](const std::vector<int>& v) { return v.size(); };

// Each row makes its source inside its own lambda, so the observed and the unobserved call both
// start from a fresh one.
std::vector<SourceWrite> sourceWrites() {
    return {
        {"in-place edit of a string",
         [](bool observed) {
             // Starting from "ab" matters: appending "cd" gives length 4 only if the edit works on
             // the stored text, while an edit of an empty string would give 2.
             Text s("ab");
             return computeAfter(s, observed, textLength,
                                 [](Text& t) { t.modify([](std::string& v) { v += "cd"; }); });
         },
         {"4", 2}},
        {"in-place edit of an upper-cased string",
         [](bool observed) {
             Shout s;
             return computeAfter(s, observed, textLength,
                                 [](Shout& t) { t.modify([](std::string& v) { v = "xyz"; }); });
         },
         {"3", 2}},
        {"in-place edit of a vector",
         [](bool observed) {
             Numbers n;
             return computeAfter(n, observed, size, [](Numbers& v) {
                 v.modify([](std::vector<int>& q) {
                     // Both elements go in within one modify, so the row expects a single
                     // recomputation for the pair: one run when the property is made plus one for
                     // the edit gives 2.
                     q.push_back(1);
                     q.push_back(2);
                 });
             });
         },
         {"2", 2}},
    };
}

TEST(ComputedSourceWrites, AnInPlaceEditOfAClassTypeSourceRecomputes) {
    test_support::expectEachOutcome(sourceWrites());
}

}  // namespace
