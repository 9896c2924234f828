// Observers whose callables own other observers' scoped connections: the list lets go of a
// callable only once its own bookkeeping is done, and never moves one that is not trivially
// copyable (a scoped connection inside it stays where its observer's entry says it is), so that
// a callable and its destruction may end, make or move any connection.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>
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
/// alive is ended, and where (`itselfThrowing`: it disconnects itself during a write, then
/// throws).
enum class Ending { disconnect, ownScopedReset, fromAnotherObserver, itself, itselfThrowing };

struct OwnerCase {
    const char* name;
    bool ownedFirst;  // the owned observer is connected before the owner, else after it
    Ending ending;
    // The owner and the owned observer are the only ones: ending the owner leaves the list with
    // none, so that the nested end may free it while the outer one is still at work.
    bool alone = false;
};

void PrintTo(const OwnerCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnerEnded : public ::testing::TestWithParam<OwnerCase> {};

// "a" and "z" are connected first and last, unless the case is `alone`; the owner ("owner")
// keeps a holder of the scoped connection of "owned" alive. Ending the owner destroys the holder,
// which ends "owned", while every other observer keeps its place and is called once per write,
// and an observer connected afterwards ("fresh") is called as usual.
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
    Connection a;
    if (!c.alone) {
        a = p.onWrite([&](const int& v) {
            log.push_back("a=" + std::to_string(v));
            if (endNow && c.ending == Ending::fromAnotherObserver) {
                endNow = false;
                p.disconnect(owner);
            }
        });
    }
    const auto connectOwned = [&] {
        holder->kept = p.scopedOnWrite(recorder<int>(log, "owned"));
        owned = holder->kept.connection();
    };
    const auto connectOwner = [&] {
        ownerScoped = p.scopedOnWrite([&, h = holder](const int& v) {
            log.push_back("owner=" + std::to_string(v));
            if (endNow && (c.ending == Ending::itself || c.ending == Ending::itselfThrowing)) {
                endNow = false;
                p.disconnect(owner);  // destroys this callable only once it has returned
                if (c.ending == Ending::itselfThrowing) {
                    throw std::runtime_error("owner");
                }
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
    Connection z;
    if (!c.alone) {
        z = p.onWrite(recorder<int>(log, "z"));
    }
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
        case Ending::itselfThrowing:
            endNow = true;
            EXPECT_THROW(p = 2, std::runtime_error);  // the rest of the announcement is dropped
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
    if (c.ending == Ending::itselfThrowing) {
        expected = c.ownedFirst ? Log{"a=2", "owned=2", "owner=2"} : Log{"a=2", "owner=2"};
    }
    EXPECT_FALSE(p.connected(owner));
    EXPECT_FALSE(p.connected(owned));
    EXPECT_EQ(p.connected(a), !c.alone);
    EXPECT_EQ(p.connected(z), !c.alone);
    p = 3;
    p = 4;
    const Connection fresh = p.onWrite(recorder<int>(log, "fresh"));
    p = 5;
    EXPECT_TRUE(p.connected(fresh));
    expected.insert(expected.end(), {"a=3", "z=3", "a=4", "z=4", "a=5", "z=5", "fresh=5"});
    if (c.alone) {
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [](const std::string& e) {
                                          return e.front() == 'a' || e.front() == 'z';
                                      }),
                       expected.end());
    }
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
    ::testing::Values(
        OwnerCase{"ownedFirstDisconnected", true, Ending::disconnect},
        OwnerCase{"ownedAfterDisconnected", false, Ending::disconnect},
        OwnerCase{"ownedFirstScopedReset", true, Ending::ownScopedReset},
        OwnerCase{"ownedAfterScopedReset", false, Ending::ownScopedReset},
        OwnerCase{"ownedFirstByAnother", true, Ending::fromAnotherObserver},
        OwnerCase{"ownedAfterByAnother", false, Ending::fromAnotherObserver},
        OwnerCase{"ownedFirstByItself", true, Ending::itself},
        OwnerCase{"ownedAfterByItself", false, Ending::itself},
        OwnerCase{"ownedFirstByItselfThrowing", true, Ending::itselfThrowing},
        OwnerCase{"ownedAfterByItselfThrowing", false, Ending::itselfThrowing},
        OwnerCase{"aloneOwnedFirstDisconnected", true, Ending::disconnect, true},
        OwnerCase{"aloneOwnedAfterDisconnected", false, Ending::disconnect, true},
        OwnerCase{"aloneOwnedFirstScopedReset", true, Ending::ownScopedReset, true},
        OwnerCase{"aloneOwnedAfterScopedReset", false, Ending::ownScopedReset, true},
        OwnerCase{"aloneOwnedFirstByItself", true, Ending::itself, true},
        OwnerCase{"aloneOwnedAfterByItself", false, Ending::itself, true},
        OwnerCase{"aloneOwnedFirstByItselfThrowing", true, Ending::itselfThrowing, true},
        OwnerCase{"aloneOwnedAfterByItselfThrowing", false, Ending::itselfThrowing, true}),
    [](const ::testing::TestParamInfo<OwnerCase>& c) { return std::string(c.param.name); });

/// Writes its property when destroyed, unless moved from.
template <class P>
class WritesWhenDestroyed {
public:
    explicit WritesWhenDestroyed(P& q) : p(&q) {}
    WritesWhenDestroyed(WritesWhenDestroyed&& other) noexcept
        : p(std::exchange(other.p, nullptr)) {}
    WritesWhenDestroyed(const WritesWhenDestroyed&) = delete;
    WritesWhenDestroyed& operator=(const WritesWhenDestroyed&) = delete;
    WritesWhenDestroyed& operator=(WritesWhenDestroyed&&) = delete;
    ~WritesWhenDestroyed() {
        if (p != nullptr) {
            *p = -1;
        }
    }

private:
    P* p;
};

class WriterEnded : public ::testing::TestWithParam<Ending> {};

// The only observer's callable writes its property when destroyed: that write comes once the
// list is done with the observer, and may free the list (it has no observer left), after which
// the list's owner makes a new one for the next observer.
template <class P>
void endWriter(Ending ending) {
    P p;
    Log log;
    bool endNow = false;
    Connection self;
    ScopedConnection scoped = p.scopedOnWrite([&, w = WritesWhenDestroyed<P>(p)](const int& v) {
        log.push_back("self=" + std::to_string(v));
        if (endNow) {
            endNow = false;
            p.disconnect(self);
            if (ending == Ending::itselfThrowing) {
                throw std::runtime_error("self");
            }
        }
    });
    self = scoped.connection();
    p = 1;
    switch (ending) {
        case Ending::disconnect:
            p.disconnect(self);
            break;
        case Ending::ownScopedReset:
            scoped.reset();
            break;
        case Ending::fromAnotherObserver:
        case Ending::itself:
            endNow = true;
            p = 2;
            break;
        case Ending::itselfThrowing:
            endNow = true;
            EXPECT_THROW(p = 2, std::runtime_error);
            break;
    }
    EXPECT_EQ(p, -1);
    EXPECT_FALSE(p.connected(self));
    const Connection fresh = p.onWrite(recorder<int>(log, "fresh"));
    p = 5;
    EXPECT_TRUE(p.connected(fresh));
    Log expected{"self=1"};
    if (ending != Ending::disconnect && ending != Ending::ownScopedReset) {
        expected.push_back("self=2");
    }
    expected.push_back("fresh=5");
    EXPECT_EQ(log, expected);
}

TEST_P(WriterEnded, WriteFromItsDestructionComesOnceListIsDone) {
    endWriter<IntProp>(GetParam());
}

TEST_P(WriterEnded, WriteFromItsDestructionComesOnceListIsDoneOverAThreadSafeBase) {
    endWriter<test_support::SharedIntProp>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Endings, WriterEnded,
                         ::testing::Values(Ending::disconnect, Ending::ownScopedReset,
                                           Ending::itself, Ending::itselfThrowing),
                         [](const ::testing::TestParamInfo<Ending>& c) {
                             switch (c.param) {
                                 case Ending::disconnect:
                                     return std::string("disconnected");
                                 case Ending::ownScopedReset:
                                     return std::string("scopedReset");
                                 case Ending::fromAnotherObserver:
                                     return std::string("byAnother");
                                 case Ending::itself:
                                     return std::string("byItself");
                                 case Ending::itselfThrowing:
                                     return std::string("byItselfThrowing");
                             }
                             return std::string("unknown");
                         });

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
