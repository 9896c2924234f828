// Managing many connections of one property costs amortised constant time per connection: told
// by the steps the observer list counts through its test hook (detail::listStepHook), not by a
// clock. A list that searched for each connection, or shifted the rest of itself to remove one,
// would take steps in proportion to the number of observers for each of them.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/notifying.hpp"

namespace {

using property::Connection;
using property::ScopedConnection;
using test_support::IntProp;

/// Counts the observer lists' steps while it lives.
class StepCount {
public:
    StepCount() { property::detail::listStepHook = &steps; }
    ~StepCount() { property::detail::listStepHook = nullptr; }
    StepCount(const StepCount&) = delete;
    StepCount& operator=(const StepCount&) = delete;
    std::size_t steps = 0;
};

/// Connects `n` observers to `p`, each counting its calls in `calls`, and does something with
/// all of them; returns how many observers are still called by a write afterwards.
struct CostCase {
    const char* name;
    std::function<void(IntProp& p, int n, int& calls)> run;
    bool leavesThemConnected;
};

void PrintTo(const CostCase& c, std::ostream* os) {
    *os << c.name;
}

void noteCall(int& calls) {
    ++calls;
}

const CostCase costCases[] = {
    {"disconnectInConnectionOrder",
     [](IntProp& p, int n, int& calls) {
         std::vector<Connection> handles;
         handles.reserve(static_cast<std::size_t>(n));
         for (int i = 0; i < n; ++i) {
             handles.push_back(p.onWrite([&calls](const int&) { noteCall(calls); }));
         }
         for (const Connection c : handles) {
             p.disconnect(c);
         }
     },
     false},
    {"fillAndDestroyScopedConnections",
     [](IntProp& p, int n, int& calls) {
         std::vector<ScopedConnection> scoped;  // grows: each one moves, several times
         for (int i = 0; i < n; ++i) {
             // NOLINTNEXTLINE(performance-inefficient-vector-operation): grows on purpose
             scoped.push_back(p.scopedOnWrite([&calls](const int&) { noteCall(calls); }));
         }
         p = 1;
         EXPECT_EQ(calls, n);
         calls = 0;
     },  // destroyed first to last
     false},
    {"eachDisconnectsItselfInOneWrite",
     [](IntProp& p, int n, int& calls) {
         auto handles = std::make_shared<std::vector<Connection>>();
         handles->reserve(static_cast<std::size_t>(n));
         for (int i = 0; i < n; ++i) {
             handles->push_back(p.onWrite([&p, &calls, handles, i](const int&) {
                 noteCall(calls);
                 p.disconnect((*handles)[static_cast<std::size_t>(i)]);
             }));
         }
         p = 1;
         EXPECT_EQ(calls, n);
         calls = 0;
         for (const Connection c : *handles) {
             EXPECT_FALSE(p.connected(c));
         }
         handles->clear();
     },
     false},
    {"connectedOnEveryHandle",
     [](IntProp& p, int n, int& calls) {
         std::vector<Connection> handles;
         handles.reserve(static_cast<std::size_t>(n));
         for (int i = 0; i < n; ++i) {
             handles.push_back(p.onWrite([&calls](const int&) { noteCall(calls); }));
         }
         int connected = 0;
         for (const Connection c : handles) {
             connected += p.connected(c) ? 1 : 0;
         }
         EXPECT_EQ(connected, n);
     },
     true},
};

class ConnectionCosts : public ::testing::TestWithParam<CostCase> {};

TEST_P(ConnectionCosts, StepsPerObserverStayFewAsTheListGrows) {
    const CostCase& c = GetParam();
    for (const int n : {1000, 20000}) {
        IntProp p;
        int calls = 0;
        StepCount count;
        c.run(p, n, calls);
        const std::size_t steps = count.steps;
        // About 5 to 16 steps per observer here; searching, it was half the list's length each.
        EXPECT_LE(steps, 24 * static_cast<std::size_t>(n)) << n << " observers";
        p = 2;
        EXPECT_EQ(calls, c.leavesThemConnected ? n : 0) << n << " observers";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionCosts, ::testing::ValuesIn(costCases),
                         [](const ::testing::TestParamInfo<CostCase>& c) {
                             return std::string(c.param.name);
                         });

}  // namespace
