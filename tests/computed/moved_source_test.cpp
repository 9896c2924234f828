// Moving out of a class-type source (constructing or assigning another property from it): the
// computed properties that read it are recomputed from what the move left in it and announced,
// inside a batch at its end; the source's own observers are not called, as for every move out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Batch;
using property::Computed;
using test_support::Log;
using test_support::recorder;
using test_support::StringProp;

std::size_t lengthOf(const std::string& s) {
    return s.size();
}

/// `name`, observed, a computed `length` of it and `greeting` from both, observed; `other`, the
/// property moved into, observed.
struct Moved {
    StringProp name{std::string("a name too long for the string's own buffer")};
    Computed<std::size_t (*)(const std::string&), StringProp> length{&lengthOf, name};
    Computed<std::function<std::string(const std::string&, std::size_t)>, StringProp,
             Computed<std::size_t (*)(const std::string&), StringProp>>
        greeting{[](const std::string& n, std::size_t k) { return n + "/" + std::to_string(k); },
                 name, length};
    StringProp other{std::string("other")};
    std::optional<StringProp> taken;  // made by moving name
    Log log;
    int glitches = 0;

    Moved() {
        name.onWrite(recorder<std::string>(log, "name"));
        other.onWrite(recorder<std::string>(log, "other"));
        length.onWrite([this](const std::size_t& k) {
            log.push_back("length=" + std::to_string(k));
            check();
        });
        greeting.onWrite([this](const std::string& g) {
            log.push_back("greeting=" + g);
            check();
        });
    }

    void check() {
        const bool agree = length == name.size() && greeting == name + "/" + std::to_string(length);
        glitches += agree ? 0 : 1;
    }
};

Log sorted(Log log) {
    std::sort(log.begin(), log.end());
    return log;
}

struct MoveCase {
    const char* name;
    std::function<void(Moved&)> move;
    bool inBatch;
    Log expected;  // in any order
};

const std::vector<MoveCase>& moveCases() {
    static const std::vector<MoveCase> cases = {
        {"move construction",
         [](Moved& m) { m.taken.emplace(std::move(m.name)); },
         false,
         {"length=0", "greeting=/0"}},
        {"move assignment",
         [](Moved& m) { m.other = std::move(m.name); },
         false,
         {"other=a name too long for the string's own buffer", "length=0", "greeting=/0"}},
        {"move construction in a batch",
         [](Moved& m) { m.taken.emplace(std::move(m.name)); },
         true,
         {"length=0", "greeting=/0"}},
        {"move assignment in a batch",
         [](Moved& m) { m.other = std::move(m.name); },
         true,
         {"other=a name too long for the string's own buffer", "length=0", "greeting=/0"}},
    };
    return cases;
}

class MovedSource : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MovedSource, RecomputesAndAnnouncesWhatIsComputedFromItButNotItsOwnObservers) {
    const MoveCase& c = moveCases()[GetParam()];
    SCOPED_TRACE(c.name);
    Moved m;
    {
        std::optional<Batch> batch;
        if (c.inBatch) {
            batch.emplace();
        }
        c.move(m);
        if (c.inBatch) {
            EXPECT_TRUE(m.log.empty());
        }
    }
    ASSERT_TRUE(m.name.empty());  // what the library's moves leave in a long string
    EXPECT_EQ(m.length, 0U);
    EXPECT_EQ(m.greeting, "/0");
    EXPECT_EQ(sorted(m.log), sorted(c.expected));
    EXPECT_EQ(m.glitches, 0);
    m.log.clear();
    m.name = std::string("again");  // still a source
    EXPECT_EQ(m.length, 5U);
    EXPECT_EQ(m.greeting, "again/5");
}

INSTANTIATE_TEST_SUITE_P(Computed, MovedSource, ::testing::Range<std::size_t>(0, 4));

TEST(Computed, MovingOutOfASourceTheyDoNotReadLeavesComputedPropertiesAlone) {
    Moved m;
    StringProp unread(std::string("a value too long for the string's own buffer, unread"));
    m.other = std::move(unread);
    StringProp made(std::move(m.other));
    EXPECT_EQ(m.log, (Log{"other=a value too long for the string's own buffer, unread"}));
    EXPECT_EQ(m.length, m.name.size());
}

}  // namespace
