// Every kind of write to an int source reaches the computed properties that read it, whether the
// source has observers: compound assignment and increments, an in-place edit, and a write that a
// validation accepts. A write that the validation rejects leaves them untouched.

#include <gtest/gtest.h>

#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/validating_gs.hpp"
#include "support/source_writes.hpp"

namespace {

using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::ValidatingGS;
using test_support::computeAfter;
using test_support::SourceWrite;

using Count = Property<int, NotifyingGS<int>>;

struct NonNegative {
    bool operator()(int v) const { return v >= 0; }
};
using Checked = Property<int, ValidatingGS<int, NonNegative, OnInvalid::reject, NotifyingGS<int>>>;

const auto twice = [](int v) { return 2 * v; };

std::vector<SourceWrite> sourceWrites() {
    return {
        {"compound assignment and increment of an int",
         [](bool observed) {
             Count n(1);
             return computeAfter(n, observed, twice, [](Count& v) {
                 v += 2;
                 ++v;
             });
         },
         {"8", 3}},
        {"in-place edit of an int",
         [](bool observed) {
             Count n(1);
             return computeAfter(n, observed, twice,
                                 [](Count& v) { v.modify([](int& x) { x = 5; }); });
         },
         {"10", 2}},
        {"a write the validation rejects",
         [](bool observed) {
             Checked n(1);
             return computeAfter(n, observed, twice, [](Checked& v) {
                 v = -1;
                 v.trySet(-2);
                 v.modify([](int& x) { x = -3; });
             });
         },
         {"2", 1}},
        {"a write the validation accepts, in place",
         [](bool observed) {
             Checked n(1);
             return computeAfter(n, observed, twice,
                                 [](Checked& v) { v.modify([](int& x) { x = 4; }); });
         },
         {"8", 2}},
    };
}

TEST(ComputedSourceWrites, EveryWriteToAnIntSourceRecomputesAndARejectedOneDoesNot) {
    test_support::expectEachOutcome(sourceWrites());
}

}  // namespace
