#pragma once

// What the tests of writes to a computed property's source share: a table row (a kind of write to
// a kind of source, and what the computed property holds after it), the computed property that
// counts its runs, and the check that runs each row with the source observed and not.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "property/computed.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"

namespace test_support {

/// String sources, as given and upper-cased, and what is computed of them.
using TextSource = property::Property<std::string, property::NotifyingGS<std::string>>;
using ShoutSource =
    property::Property<std::string,
                       property::NotifyingGS<std::string, property::UpperCaseGS<std::string>>>;
inline const auto textLength = [](const std::string& s) { return s.size(); };

/// What the computed property holds after the write, and how often its function ran (once when
/// it was made).
struct Outcome {
    std::string value;
    int runs;
    bool operator==(const Outcome& o) const { return value == o.value && runs == o.runs; }
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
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
    int runs = 0;
    property::Computed c(
        [&](const auto& v) {
            ++runs;
            return f(v);
        },
        source);
    if (observed) {
        source.onWrite([](const auto&) {});
    }
    write(source);
    return {std::to_string(c.get()), runs};
}

/// Runs each row with its source not observed, then observed.
inline void expectEachOutcome(const std::vector<SourceWrite>& writes) {
    for (const SourceWrite& w : writes) {
        for (const bool observed : {false, true}) {
            EXPECT_EQ(w.run(observed), w.expected)
                << w.name << (observed ? ", source observed" : ", source not observed");
        }
    }
}

}  // namespace test_support
