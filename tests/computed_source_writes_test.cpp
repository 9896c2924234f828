// Every kind of write to a source reaches the computed properties that read it, whatever the
// source's getter-setter stack and whether the source has observers: `set`, value assignment,
// an in-place edit with `modify`, compound assignment and increments. A write that a validation
// rejects leaves them untouched.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "property/computed.hpp"
#include "property/scoped_mute.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"

namespace {

using property::Computed;
using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::ValidatingGS;

using Text = Property<std::string, NotifyingGS<std::string>>;
using Shout = Property<std::string, NotifyingGS<std::string, property::UpperCaseGS<std::string>>>;
using Numbers = Property<std::vector<int>, NotifyingGS<std::vector<int>>>;
using Count = Property<int, NotifyingGS<int>>;

struct NonNegative {
    // Zero passes; only negative values are refused.
    bool operator()(int v) const { return v >= 0; }
};
using Checked = Property<int, ValidatingGS<int, NonNegative, OnInvalid::reject, NotifyingGS<int>>>;

/// What the computed property holds after the write, and how often its function ran (once when
/// it was made).
struct Outcome {
    std::string value;
    int runs;
    // Both parts count: the right value reached with one run too many is still a failure.
    bool operator==(const Outcome& o) const { return value == o.value && runs == o.runs; }
};

// GoogleTest prints a mismatch through this operator, which it finds because it sits in the same
// namespace as Outcome.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{" << o.value << ", " << o.runs << " runs}";
}

struct SourceWrite {
    const char* name;
    // Makes a source and a computed property of it, observed or not, writes the source.
    std::function<Outcome(bool observed)> run;
    Outcome expected;
};

/// A computed property of `source` that counts its runs, after `write(source)`.
template <class Source, class F, class Write>
Outcome computeAfter(Source& source, bool observed, F f, Write write) {
    // Declared before the computed property that captures it by reference, so it outlives that
    // property.
    int runs = 0;
    // The function runs once during construction, so the count is already 1 before the write. Its
    // generic parameter lets one lambda serve string, vector and int sources.
    Computed c(
        [&](const auto& v) {
            ++runs;
            return f(v);
        },
        source);
    if (observed) {
        // The observer does nothing; its presence alone is what the observed case varies.
        source.onWrite([](const auto&) {});
    }
    write(source);
    // Braces evaluate left to right, so the count is taken after get() and would include a run
    // made by the read itself.
    return {std::to_string(c.get()), runs};
}

const auto length = [](const std::string& s) { return s.size(); };
const auto size = [](const std::vector<int>& v) { return v.size(); };
const auto twice = [](int v) { return 2 * v; };

std::vector<SourceWrite> sourceWrites() {
    return {
        {"set of a string",
         [](bool observed) {
             Text s;
             return computeAfter(s, observed, length, [](Text& t) { t.set("abc"); });
         },
         {"3", 2}},
        {"value assignment of an upper-cased string",
         [](bool observed) {
             Shout s;
             return computeAfter(s, observed, length, [](Shout& t) { t = "abcd"; });
         },
         {"4", 2}},
        {"in-place edit of a string",
         [](bool observed) {
             // Not empty at first, so the expected 4 needs both the old text and the appended
             // part.
             Text s("ab");
             return computeAfter(s, observed, length,
                                 [](Text& t) { t.modify([](std::string& v) { v += "cd"; }); });
         },
         {"4", 2}},
        {"in-place edit of an upper-cased string",
         [](bool observed) {
             Shout s;
             return computeAfter(s, observed, length,
                                 [](Shout& t) { t.modify([](std::string& v) { v = "xyz"; }); });
         },
         {"3", 2}},
        {"in-place edit of a vector",
         [](bool observed) {
             Numbers n;
             return computeAfter(n, observed, size, [](Numbers& v) {
                 // Two insertions but one modify, hence one recomputation on top of the initial
                 // run.
                 v.modify([](std::vector<int>& q) {
                     q.push_back(1);
                     q.push_back(2);
                 });
             });
         },
         {"2", 2}},
        {"compound assignment and increment of an int",
         [](bool observed) {
             // From 1, adding 2 gives 3 and the increment gives 4, doubled to 8. The two operators
             // are separate writes, so with the initial run the count is 3.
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
             // The outcome is that of construction alone: 1 doubled is 2, after a single run.
             Checked n(1);
             return computeAfter(n, observed, twice, [](Checked& v) {
                 // The three ways to write use different negative values, so one that slipped
                 // through would show as -2, -4 or -6 and would also raise the count.
                 v = -1;
                 v.trySet(-2);
                 // The lambda assigns directly to the int it is handed, so the validation can
                 // judge the new value only once the edit has run.
                 v.modify([](int& x) { x = -3; });
             });
         },
         {"2", 1}},
        {"a write the validation accepts, in place",
         [](bool observed) {
             // Counterpart of the row above with the same source type: it shows that modify does
             // reach the computed property through the validation, so the single run there comes
             // from the rejection.
             Checked n(1);
             return computeAfter(n, observed, twice,
                                 [](Checked& v) { v.modify([](int& x) { x = 4; }); });
         },
         {"8", 2}},
        {"a muted write",
         [](bool observed) {
             Text s;
             return computeAfter(s, observed, length, [](Text& t) {
                 // The mute lasts until this lambda returns, so the assignment happens under it,
                 // while computeAfter reads the result after it has ended. The count of 2 covers
                 // the whole span, the end of the mute included.
                 const property::ScopedMute quiet(t);
                 t = "abcde";
             });
         },
         {"5", 2}},
    };
}

TEST(ComputedSourceWrites, EveryWriteToASourceRecomputesAndARejectedOneDoesNot) {
    for (const SourceWrite& w : sourceWrites()) {
        // Calling run again builds a new source and a new counter, so the second pass owes nothing
        // to the first.
        for (const bool observed : {false, true}) {
            // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the
            // message names the row and the case that failed.
            EXPECT_EQ(w.run(observed), w.expected)
                << w.name << (observed ? ", source observed" : ", source not observed");
        }
    }
}

}  // namespace
