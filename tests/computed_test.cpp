// Computed properties as properties: what they are, what they refuse, how they are rebound, and
// what happens when a computing function throws or a source or the property itself goes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "property/connection.hpp"
#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/scoped_mute.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using property::NotifyingGS;
using property::Property;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::StringProp;

struct Sum {
    int operator()(int a, int b) const { return a + b; }
};
using SumOf = Computed<Sum, IntProp, IntProp>;

// Type facts: read-only, bound by address, and small.
static_assert(!std::is_copy_constructible_v<SumOf> && !std::is_move_constructible_v<SumOf>);
static_assert(!std::is_copy_assignable_v<SumOf>);  // and any other assignment: compile_fail
static_assert(std::is_convertible_v<
              SumOf&, const Property<int, property::ComputedGS<int, Sum, IntProp, IntProp>>&>);
// A computed int from two int sources: its value, its observer list, two links and two source
// pointers, with no heap allocation.
static_assert(sizeof(SumOf) <= 128);

TEST(Computed, HoldsItsFunctionOfItsSourcesAndFollowsTheirWrites) {
    IntProp width(3);
    IntProp height(4);
    Computed area([](int w, int h) { return w * h; }, width, height);
    EXPECT_EQ(area, 12);
    width = 5;
    EXPECT_EQ(area.get(), 20);
    height.set(2);
    const int read = area;
    EXPECT_EQ(read, 10);
}

TEST(Computed, IsItsValueForClassTypesAndMixesSourceTypes) {
    StringProp name("Ada");
    IntProp times(2);
    Computed repeated(
        [](const std::string& n, int k) {
            std::string out;
            for (int i = 0; i < k; ++i) {
                out += n;
            }
            return out;
        },
        name, times);
    EXPECT_EQ(repeated.size(), 6U);
    const std::string& bound = repeated;
    EXPECT_EQ(bound, "AdaAda");
    name = std::string("Bo");
    EXPECT_EQ(bound, "BoBo");  // the same storage, recomputed in place
    std::ostringstream printed;
    printed << repeated;
    EXPECT_EQ(printed.str(), "BoBo");
    EXPECT_TRUE(repeated == std::string("BoBo"));
    EXPECT_TRUE(repeated < std::string("C"));
    EXPECT_EQ(std::hash<decltype(repeated)>{}(repeated), std::hash<std::string>{}("BoBo"));
}

TEST(Computed, DefaultConstructedFunctionsSuitClassMembers) {
    struct Rect {
        IntProp w{2};
        IntProp h{3};
        SumOf half{w, h};  // declared after its sources, so they exist first
    } r;
    EXPECT_EQ(r.half, 5);
    r.w = 10;
    EXPECT_EQ(r.half, 13);
}

TEST(Computed, IsObservedOnWriteAndOnChangeLikeANotifyingProperty) {
    IntProp a(1);
    IntProp b(1);
    SumOf sum(a, b);
    Log log;
    sum.onWrite(recorder<int>(log, "write"));
    sum.onChange(recorder<int>(log, "change"));
    {
        property::ScopedConnection scoped = sum.scopedOnChange(recorder<int>(log, "scoped"));
        a = 2;  // 3: changed
    }
    a = 2;  // recomputed to 3 again: a write that changed nothing
    b = 3;
    EXPECT_EQ(log, (Log{"write=3", "change=3", "scoped=3", "write=3", "write=5", "change=5"}));
}

TEST(Computed, ChainsThroughOtherComputedProperties) {
    IntProp a(1);
    IntProp b(2);
    SumOf ab(a, b);
    Computed twice([](int s) { return 2 * s; }, ab);
    Computed label([](int t, const std::string& unit) { return std::to_string(t) + unit; }, twice,
                   *std::make_unique<StringProp>(" cm"));
    // The unit's property is gone already: label keeps its value and stops updating.
    EXPECT_EQ(label, std::string("6 cm"));
    a = 4;
    EXPECT_EQ(twice, 12);
    EXPECT_EQ(label, std::string("6 cm"));
}

TEST(Computed, OwnedNotifyingPropertiesAreSources) {
    struct Account {
        property::Owned<Account, int, NotifyingGS<int>> balance{10};
        void deposit(int v) { balance = balance + v; }
    } account;
    Computed doubled([](int v) { return 2 * v; }, account.balance);
    account.deposit(5);
    EXPECT_EQ(doubled, 30);
}

TEST(Computed, ComputedPropertiesFollowWritesMadeWhileMuted) {
    IntProp a(1);
    Computed twice([](int v) { return 2 * v; }, a);
    Log log;
    a.onWrite(recorder<int>(log, "a"));
    twice.onWrite(recorder<int>(log, "twice"));
    {
        property::ScopedMute quiet(a);
        a = 5;
    }
    EXPECT_EQ(twice, 10);
    EXPECT_EQ(log, (Log{"twice=10"}));  // a's own observers are muted, twice's are not
}

TEST(Computed, ThrowingFunctionKeepsTheLastValueAndReachesTheWriter) {
    IntProp a(1);
    IntProp b(1);
    Computed checked(
        [](int v) {
            if (v < 0) {
                throw std::domain_error("negative");
            }
            return v * 10;
        },
        a);
    SumOf other(a, b);  // computed from the same write, and unaffected by the failure
    Log log;
    checked.onWrite(recorder<int>(log, "checked"));
    other.onWrite(recorder<int>(log, "other"));
    a.onWrite(recorder<int>(log, "a"));
    EXPECT_THROW(a = -1, std::domain_error);
    EXPECT_EQ(a, -1);                          // the write is stored
    EXPECT_EQ(checked, 10);                    // its last value
    EXPECT_EQ(other, 0);                       // recomputed
    EXPECT_EQ(log, (Log{"a=-1", "other=0"}));  // and announced before the exception leaves
    a = 2;
    EXPECT_EQ(checked, 20);  // follows again
    EXPECT_THROW(Computed([](int) -> int { throw std::domain_error("at once"); }, a),
                 std::domain_error);
    a = 3;  // nothing left behind by the property that failed to be made
    EXPECT_EQ(checked, 30);
}

TEST(Computed, WritesFromAComputingFunctionPropagateOnceTheRecomputationEnds) {
    IntProp a(1);
    IntProp side(0);
    Computed watcher([](int v) { return v * 10; }, side);  // side has dependents
    Log log;
    side.onWrite(recorder<int>(log, "side"));
    watcher.onWrite(recorder<int>(log, "watcher"));
    Computed writer(
        [&side](int v) {
            side = v;
            return v;
        },
        a);
    EXPECT_EQ(watcher, 10);  // made outside any propagation: at once
    log.clear();
    a = 2;
    EXPECT_EQ(writer, 2);
    EXPECT_EQ(watcher, 20);
    EXPECT_EQ(log, (Log{"side=2", "watcher=20"}));
}

TEST(Computed, DestroyingASourceFirstLeavesTheLastValueAndNoDanglingCall) {
    IntProp kept(1);
    auto gone = std::make_unique<IntProp>(2);
    int runs = 0;
    Computed sum(
        [&runs](int x, int y) {
            ++runs;
            return x + y;
        },
        kept, *gone);
    Computed twice([](int s) { return 2 * s; }, sum);
    gone.reset();
    kept = 10;  // sum no longer reads kept either: under ASan a dangling read would be caught
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(twice, 6);
}

TEST(Computed, DestroyingAComputedPropertyDisconnectsItFromItsSources) {
    IntProp a(1);
    int runs = 0;
    auto counted = [&runs](int v) {
        ++runs;
        return v;
    };
    {
        Computed first(counted, a);
        Computed second([](int v) { return v + 1; }, first);
        auto third = std::make_unique<Computed<decltype(counted), IntProp>>(counted, a);
        third.reset();  // from the middle of a's dependents
        a = 2;
        EXPECT_EQ(runs, 3);  // two constructions, one recompute of first
        EXPECT_EQ(second, 3);
    }
    a = 3;
    EXPECT_EQ(runs, 3);
}

// Once the last computed property reading an observed source has ended, the source's writes leave
// the graph's path: they must be announced as before, every write and every nested write in order,
// a change-only observer skipping the equal ones, however the computed properties came and went.
TEST(Computed, AnObservedSourceAnnouncesAsBeforeOnceItsLastComputedReaderEnds) {
    struct Case {
        const char* name;
        bool computedBeforeObservers;  // else made while they are connected
        bool endedInsideAnObserver;    // else after the writes that it followed
    };
    const Case cases[] = {
        {"ComputedFirstEndedOutside", true, false},
        {"ComputedFirstEndedInsideAnObserver", true, true},
        {"ObserversFirstEndedOutside", false, false},
        {"ObserversFirstEndedInsideAnObserver", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntProp a(1);
        Log log;
        std::unique_ptr<SumOf> plus;
        IntProp one(1);
        if (c.computedBeforeObservers) {
            plus = std::make_unique<SumOf>(one, a);
        }
        a.onWrite([&](int v) {
            log.push_back("w=" + std::to_string(v));
            if (v == 3 && c.endedInsideAnObserver) {
                plus.reset();
            }
            if (v == 5) {
                a = 6;  // nested: announced after this write has reached every observer
            }
        });
        a.onChange(recorder<int>(log, "c"));
        if (!c.computedBeforeObservers) {
            plus = std::make_unique<SumOf>(one, a);
        }
        a = 2;
        EXPECT_EQ(*plus, 3);
        a = 3;
        if (!c.endedInsideAnObserver) {
            EXPECT_EQ(*plus, 4);
            plus.reset();
        }
        ASSERT_EQ(plus, nullptr);
        a = 3;
        a = 5;
        const Log expected = {"w=2", "c=2", "w=3", "c=3", "w=3", "w=5", "c=5", "w=6", "c=6"};
        EXPECT_EQ(log, expected);
        EXPECT_EQ(a, 6);
    }
}

// A source keeps the chain of the computed properties reading it in the word that also finds its
// observer list, and in that list while it exists: the chain moves each time the list is made
// (an observer or a mute) or freed (the write after the last observer ended, an unmute). Each
// script runs its steps on source `a`, read by `twice` (made first) and, while it lives, by
// `plus` (made and destroyed by the script, so that links come and go at both ends of the
// chain); after every step both must equal their function of `a`, and the observer must have
// been told the last unmuted write. The script's last step may destroy the source first.
struct ObservedSourceScript {
    const char* name;
    // o: connect an observer, x: disconnect it, w: write, p: make `plus`, k: destroy `plus`,
    // m: mute, u: end the mute, b: two writes in a batch, S: destroy the source
    const char* steps;
};

TEST(Computed, FollowASourceWhoseObserversComeAndGo) {
    const ObservedSourceScript scripts[] = {
        {"ObserverAfterTheComputedOnes", "pwowxwwow"},
        {"ObserverBeforeTheComputedOnes", "owpwxwkwpw"},
        {"ComputedMadeAndDestroyedWhileObserved", "opwkwpwxwkw"},
        {"MuteWithoutObservers", "pmwuwmpwkuw"},
        {"MuteWithAnObserver", "pomwuwxmwuw"},
        {"BatchesWithAndWithoutAnObserver", "pbobxbwb"},
        {"SourceDestroyedWhileObserved", "powS"},
        {"SourceDestroyedAfterItsObserverEnded", "powxwS"},
        {"SourceDestroyedWithoutAnObserverList", "pwS"},
    };
    for (const ObservedSourceScript& script : scripts) {
        SCOPED_TRACE(script.name);
        auto a = std::make_unique<IntProp>(1);
        int value = 1;
        Computed twice([](int v) { return 2 * v; }, *a);
        std::unique_ptr<SumOf> plus;
        IntProp one(1);
        std::optional<property::ScopedMute> mute;
        property::Connection observer;
        int told = 0;
        int expectedTold = 0;
        for (const char* step = script.steps; *step != '\0'; ++step) {
            SCOPED_TRACE(std::string("step ") + *step);
            switch (*step) {
                case 'o':
                    observer = a->onWrite([&told](int v) { told = v; });
                    break;
                case 'x':
                    a->disconnect(observer);
                    break;
                case 'w':
                    *a = ++value;
                    if (a->connected(observer) && !mute) {
                        expectedTold = value;
                    }
                    break;
                case 'b': {
                    property::Batch batch;
                    *a = ++value;
                    *a = ++value;
                    batch.end();
                    if (a->connected(observer)) {
                        expectedTold = value;
                    }
                    break;
                }
                case 'p':
                    plus = std::make_unique<SumOf>(one, *a);
                    break;
                case 'k':
                    plus.reset();
                    break;
                case 'm':
                    mute.emplace(*a);
                    break;
                case 'u':
                    mute.reset();
                    break;
                case 'S':
                    mute.reset();
                    a.reset();
                    one = 5;  // plus no longer follows a, nor one: it keeps its last value
                    break;
                default:
                    FAIL() << "unknown step";
            }
            EXPECT_EQ(twice, 2 * value);
            if (plus) {
                EXPECT_EQ(*plus, value + 1);
            }
            EXPECT_EQ(told, expectedTold);
        }
    }
}

TEST(Computed, RebindTakesAnotherFunctionOrOtherSourcesAndIsAnnounced) {
    IntProp a(1);
    IntProp b(2);
    IntProp c(30);
    using Fn = std::function<int(int, int)>;
    Computed value(Fn([](int x, int y) { return x + y; }), a, b);
    Computed shown([](int v) { return v * 10; }, value);
    Log log;
    value.onWrite(recorder<int>(log, "value"));
    property::rebind(value, Fn([](int x, int y) { return x * y; }), a, c);
    EXPECT_EQ(value, 30);
    EXPECT_EQ(shown, 300);
    b = 5;  // no longer a source
    c = 4;
    EXPECT_EQ(value, 4);
    EXPECT_EQ(log, (Log{"value=30", "value=4"}));
}

TEST(Computed, RebindingWithAThrowingFunctionChangesNothing) {
    IntProp a(1);
    using Fn = std::function<int(int)>;
    Computed value(Fn([](int v) { return v; }), a);
    EXPECT_THROW(property::rebind(value, Fn([](int) -> int { throw std::runtime_error("no"); }), a),
                 std::runtime_error);
    a = 7;
    EXPECT_EQ(value, 7);  // the old binding holds
}

}  // namespace
