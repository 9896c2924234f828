// Observers whose callables own other observers' scoped connections: the list lets go of a
// callable only once its own bookkeeping is done, and never moves one that is not trivially
// copyable (a scoped connection inside it stays where its observer's entry says it is), so that
// a callable and its destruction may end, make or move any connection.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/notifying.hpp"

namespace {

using property::Connection;
using property::ScopedConnection;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;

// A move-only callable of two pointers (the size of a function pointer or a lambda capturing
// references, which the list keeps inside its entries) that owns the scoped connection of an
// observer connected before it: the list grows around it, and the owned observer still ends with
// it, or when the property goes.
TEST(OwningObservers, ScopedConnectionInsideAnObserverFollowsItAsTheListGrows) {
    Log log;
    auto p = std::make_unique<IntProp>();
    ScopedConnection owned = p->scopedOnWrite(recorder<int>(log, "owned"));
    const Connection ownedHandle = owned.connection();
    const Connection owner = p->onWrite([s = std::move(owned)](const int&) {});
    std::vector<Connection> more;
    more.reserve(40);
    for (int i = 0; i < 40; ++i) {
        more.push_back(p->onWrite([](const int&) {}));  // the entries move to bigger room
    }
    *p = 1;
    for (const Connection c : more) {
        p->disconnect(c);  // and are tidied
    }
    *p = 2;
    EXPECT_TRUE(p->connected(ownedHandle));
    p->disconnect(owner);  // ends the owned observer with it
    EXPECT_FALSE(p->connected(ownedHandle));
    *p = 3;
    EXPECT_EQ(log, (Log{"owned=1", "owned=2"}));

    ScopedConnection again = p->scopedOnWrite(recorder<int>(log, "again"));
    p->onWrite([s = std::move(again)](const int&) {});
    for (int i = 0; i < 40; ++i) {
        p->onWrite([](const int&) {});
    }
    p.reset();  // tells the scoped connection inside the observer that it has ended
}

/// How the observer whose callable keeps the owner of another observer's scoped connection
/// alive is ended, and where.
enum class Ending { disconnect, ownScopedReset, fromAnotherObserver, itself };

struct OwnerCase {
    const char* name;
    bool ownedFirst;  // the owned observer is connected before the owner, else after it
    Ending ending;
};

void PrintTo(const OwnerCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnerEnded : public ::testing::TestWithParam<OwnerCase> {};

// "a" and "z" are connected first and last; the owner ("owner") keeps a holder of the scoped
// connection of "owned" alive. Ending the owner destroys the holder, which ends "owned", while
// every other observer keeps its place and is called once per write.
template <class P>
void endOwner(const OwnerCase& c) {
    P p;
    Log log;
    struct Holder {
        ScopedConnection kept;
    };
    auto holder = std::make_shared<Holder>();
    ScopedConnection ownerScoped;
    Connection owner;
    Connection owned;
    bool endNow = false;
    const Connection a = p.onWrite([&](const int& v) {
        log.push_back("a=" + std::to_string(v));
        if (endNow && c.ending == Ending::fromAnotherObserver) {
            endNow = false;
            p.disconnect(owner);
        }
    });
    const auto connectOwned = [&] {
        holder->kept = p.scopedOnWrite(recorder<int>(log, "owned"));
        owned = holder->kept.connection();
    };
    const auto connectOwner = [&] {
        ownerScoped = p.scopedOnWrite([&, h = holder](const int& v) {
            log.push_back("owner=" + std::to_string(v));
            if (endNow && c.ending == Ending::itself) {
                endNow = false;
                p.disconnect(owner);  // destroys this callable only once it has returned
            }
        });
        owner = ownerScoped.connection();
    };
    if (c.ownedFirst) {
        connectOwned();
        connectOwner();
    } else {
        connectOwner();
        connectOwned();
    }
    const Connection z = p.onWrite(recorder<int>(log, "z"));
    holder.reset();  // the owner's callable keeps it alive now
    p = 1;
    log.clear();

    switch (c.ending) {
        case Ending::disconnect:
            p.disconnect(owner);
            break;
        case Ending::ownScopedReset:
            ownerScoped.reset();
            break;
        case Ending::fromAnotherObserver:
        case Ending::itself:
            endNow = true;
            p = 2;  // ends the owner during the announcement
            break;
    }
    Log expected;
    if (c.ending == Ending::fromAnotherObserver || c.ending == Ending::itself) {
        // Ended during the write: those after it in order are still called for it.
        expected = c.ownedFirst ? Log{"a=2", "owned=2", "owner=2", "z=2"}
                                : Log{"a=2", "owner=2", "owned=2", "z=2"};
        if (c.ending == Ending::fromAnotherObserver) {
            // The owner, disconnected before its turn, is not called; its callable, and so the
            // owned observer, goes once the announcement is over.
            expected = Log{"a=2", "owned=2", "z=2"};
        }
    }
    EXPECT_FALSE(p.connected(owner));
    EXPECT_FALSE(p.connected(owned));
    EXPECT_TRUE(p.connected(a));
    EXPECT_TRUE(p.connected(z));
    p = 3;
    p = 4;
    expected.insert(expected.end(), {"a=3", "z=3", "a=4", "z=4"});
    EXPECT_EQ(log, expected);
}

TEST_P(OwnerEnded, EndsTheOwnedObserverAndKeepsTheOthersInOrder) {
    endOwner<IntProp>(GetParam());
}

// The same over a thread-safe base, whose running announcements are kept per thread.
TEST_P(OwnerEnded, EndsTheOwnedObserverOverAThreadSafeBase) {
    endOwner<test_support::SharedIntProp>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerEnded,
    ::testing::Values(OwnerCase{"ownedFirstDisconnected", true, Ending::disconnect},
                      OwnerCase{"ownedAfterDisconnected", false, Ending::disconnect},
                      OwnerCase{"ownedFirstScopedReset", true, Ending::ownScopedReset},
                      OwnerCase{"ownedAfterScopedReset", false, Ending::ownScopedReset},
                      OwnerCase{"ownedFirstByAnother", true, Ending::fromAnotherObserver},
                      OwnerCase{"ownedAfterByAnother", false, Ending::fromAnotherObserver},
                      OwnerCase{"ownedFirstByItself", true, Ending::itself},
                      OwnerCase{"ownedAfterByItself", false, Ending::itself}),
    [](const ::testing::TestParamInfo<OwnerCase>& c) { return std::string(c.param.name); });

// A chain: each observer's callable owns the scoped connection of the one connected before it.
// Ending the last ends them all, one inside the destruction of the other, and the list is left
// as if each had been disconnected in turn; one ended from inside the chain's destruction may
// connect a new observer too.
TEST(OwningObservers, ChainOfOwnersEndsOneInsideAnother) {
    IntProp p;
    Log log;
    const Connection first = p.onWrite(recorder<int>(log, "first"));
    ScopedConnection previous;
    std::vector<Connection> chain;
    chain.reserve(6);
    Connection late;
    for (int i = 0; i < 6; ++i) {
        // Kept alive by the first observer of the chain; connects "late" when it goes.
        struct Last {
            Last(IntProp& prop, Log& l, Connection& c, bool connect)
                : p(prop), log(l), late(c), connects(connect) {}
            Last(const Last&) = delete;
            Last& operator=(const Last&) = delete;
            ~Last() {
                if (connects) {
                    late = p.onWrite(recorder<int>(log, "late"));
                }
            }
            IntProp& p;
            Log& log;
            Connection& late;
            bool connects;
        };
        auto last = std::make_shared<Last>(p, log, late, i == 0);
        previous = p.scopedOnWrite([s = std::move(previous), last](const int&) {});
        chain.push_back(previous.connection());
    }
    const Connection end = p.onWrite(recorder<int>(log, "end"));
    previous.reset();
    for (const Connection c : chain) {
        EXPECT_FALSE(p.connected(c));
    }
    EXPECT_TRUE(p.connected(first));
    EXPECT_TRUE(p.connected(end));
    EXPECT_TRUE(p.connected(late));
    p = 1;
    EXPECT_EQ(log, (Log{"first=1", "end=1", "late=1"}));
}

// Observers connected during a write wait to join the list: an owner among them, ended before it
// joins, lets go of what it owns once the write is over, and the observer it owned (waiting too)
// is then gone, while the one connected after them joins.
TEST(OwningObservers, OwnerConnectedAndEndedDuringOneWriteLetsGoAfterIt) {
    IntProp p;
    Log log;
    bool connectNow = true;
    Connection owned;
    Connection owner;
    Connection after;
    p.onWrite([&](const int& v) {
        log.push_back("writer=" + std::to_string(v));
        if (connectNow) {
            connectNow = false;
            auto holder =
                std::make_shared<ScopedConnection>(p.scopedOnWrite(recorder<int>(log, "owned")));
            owned = holder->connection();
            owner = p.onWrite([h = std::move(holder)](const int&) {});
            after = p.onWrite(recorder<int>(log, "after"));
            p.disconnect(owner);
            EXPECT_FALSE(p.connected(owner));
        }
    });
    p = 1;
    EXPECT_FALSE(p.connected(owned));
    EXPECT_TRUE(p.connected(after));
    p = 2;
    EXPECT_EQ(log, (Log{"writer=1", "writer=2", "after=2"}));
}

}  // namespace
