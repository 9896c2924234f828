// Computed properties over a source whose observers, mutes and batches come and go, scripted.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "property/connection.hpp"
#include "property/scoped_mute.hpp"
#include "support/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;
using test_support::SumOf;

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

}  // namespace
