// Observers that write other thread-safe notifying properties, while several threads write the
// observed one: every write path (a nested write to another property, to the property itself,
// compound assignment, an in-place edit, observers of old and new values, muted writes) is
// race-free, and every write is announced once on the thread that made it. Run under
// ThreadSanitizer in CI (the tsan preset).

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "property/scoped_mute.hpp"
#include "support/notifying.hpp"

namespace {

using test_support::SharedIntProp;

constexpr int writers = 4;
constexpr int writes = 500;

/// Three properties shared by every writer: the writers write `a`, whose observers (connected
/// before the threads start, as `connect` says) may write `b` and `c`. `heard` counts the calls
/// of the observers the case connects.
struct Shared {
    SharedIntProp a;
    SharedIntProp b;
    SharedIntProp c;
    std::atomic<int> heard{0};
    std::atomic<int> stamps{0};  // for values that are each written once
};

/// True at the first of each two calls on a thread: an observer that writes only then writes once
/// per write, whatever the other threads do meanwhile.
bool echoOnce() {
    thread_local bool echoed = false;
    echoed = !echoed;
    return echoed;
}

struct NestedCase {
    const char* name;
    std::function<void(Shared&)> connect;
    int heardPerWrite;  // calls of the counting observers per write of `a`
};

const std::vector<NestedCase> nestedCases = {
    {"an observer writes another observed property",
     [](Shared& s) {
         s.a.onWrite([&s](const int& v) { s.b = v; });
         s.b.onWrite([&s](const int&) { s.heard.fetch_add(1); });
     },
     1},
    {"the other property's observer is told old and new values",
     [](Shared& s) {
         s.a.onWrite([&s](const int& v) { s.b = v; });
         s.b.onWrite([&s](const int&, const int&) { s.heard.fetch_add(1); });
     },
     1},
    {"both observers are told old and new values",
     [](Shared& s) {
         s.a.onWrite([&s](const int&, const int& v) { s.b = v; });
         s.b.onWrite([&s](const int&, const int&) { s.heard.fetch_add(1); });
     },
     1},
    {"an observer writes another property observed for changes",
     [](Shared& s) {
         // Each value is stored once, so each write leaves b unequal to what it was.
         s.a.onWrite([&s](const int&) { s.b = s.stamps.fetch_add(1) + 1; });
         s.b.onChange([&s](const int&) { s.heard.fetch_add(1); });
     },
     1},
    {"an observer increments another property",
     [](Shared& s) {
         s.a.onWrite([&s](const int&) { ++s.b; });
         s.b.onWrite([&s](const int&) { s.heard.fetch_add(1); });
     },
     1},
    {"an observer adds to another property",
     [](Shared& s) {
         s.a.onWrite([&s](const int& v) { s.b += v; });
         s.b.onWrite([&s](const int&) { s.heard.fetch_add(1); });
     },
     1},
    {"an observer edits another property in place",
     [](Shared& s) {
         s.a.onWrite([&s](const int& v) { s.b.modify([v](int& x) { x = v; }); });
         s.b.onWrite([&s](const int&) { s.heard.fetch_add(1); });
     },
     1},
    {"a chain of observers writes two more properties",
     [](Shared& s) {
         s.a.onWrite([&s](const int& v) { s.b = v + 1; });
         s.b.onWrite([&s](const int& v) { s.c = v + 1; });
         s.c.onWrite([&s](const int&) { s.heard.fetch_add(1); });
     },
     1},
    {"an observer writes its own property once per write",
     [](Shared& s) {
         s.a.onWrite([&s](const int& v) {
             s.heard.fetch_add(1);
             if (echoOnce()) {
                 s.a = v;  // queued on this thread, announced after this write
             }
         });
     },
     2},
    {"observers of both properties write the other once per write",
     [](Shared& s) {
         s.a.onWrite([&s](const int& v) {
             if (echoOnce()) {
                 s.b = v;
             }
         });
         s.b.onWrite([&s](const int& v) {
             s.heard.fetch_add(1);
             s.a = v;  // queued in the announcement of a running on this thread
         });
     },
     1},
    {"two observers write two properties, one observed with old and new values",
     [](Shared& s) {
         s.a.onWrite([&s](const int& v) { s.b = v; });
         s.b.onWrite([&s](const int&) { s.heard.fetch_add(1); });
         s.a.onWrite([&s](const int& v) { s.c = v; });
         s.c.onWrite([&s](const int&, const int&) { s.heard.fetch_add(1); });
     },
     2},
};

TEST(NotifyingThreads, ObserversWritingOtherThreadSafePropertiesRaceWithNoOtherWriter) {
    for (const NestedCase& nested : nestedCases) {
        Shared s;
        nested.connect(s);
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        threads.reserve(writers);
        for (int w = 0; w < writers; ++w) {
            threads.emplace_back([&s, &go, w] {
                while (!go.load()) {
                    std::this_thread::yield();
                }
                for (int i = 0; i < writes; ++i) {
                    s.a = w * writes + i;
                }
            });
        }
        go.store(true);
        for (std::thread& t : threads) {
            t.join();
        }
        EXPECT_EQ(s.heard.load(), writers * writes * nested.heardPerWrite) << nested.name;
    }
}

TEST(NotifyingThreads, NestedWritesToAMutedThreadSafePropertyAreAnnouncedToNoObserver) {
    Shared s;
    s.a.onWrite([&s](const int& v) { s.b = v; });
    s.a.onWrite([&s](const int& v) { s.c += v; });
    s.b.onWrite([&s](const int&) { s.heard.fetch_add(1); });
    s.c.onWrite([&s](const int&, const int&) { s.heard.fetch_add(1); });
    {
        const property::ScopedMute quietB(s.b);
        const property::ScopedMute quietC(s.c);
        std::vector<std::thread> threads;
        threads.reserve(writers);
        for (int w = 0; w < writers; ++w) {
            threads.emplace_back([&s] {
                for (int i = 0; i < writes; ++i) {
                    s.a = 1;
                }
            });
        }
        for (std::thread& t : threads) {
            t.join();
        }
    }
    EXPECT_EQ(s.heard.load(), 0);
    EXPECT_EQ(s.b, 1);
    EXPECT_EQ(s.c, writers * writes);  // no addition was lost
}

}  // namespace
