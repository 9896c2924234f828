// A computed property of a class type is its value: the value's own members stay reachable
// through it, whatever they are named, but for the names the reference lists as reserved.

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;

/// A value whose members are named as a computed property's bookkeeping might be.
struct Circuit {
    // A type of its own, so the is_same check below can only hold if the name reaches the value's
    // Node.
    struct Node {
        int id;
    };
    using State = int;
    using Stored = long;
    using Base = short;
    using T = char;

    // The single input of the member functions below. Each adds a different offset, so a call that
    // landed on another member would give another number: at level 200, link() is 201 and
    // orphanNode() is 213.
    int level = 0;

    [[nodiscard]] int link() const { return level + 1; }
    [[nodiscard]] int unlink() const { return level + 2; }
    [[nodiscard]] int store() const { return level + 3; }
    [[nodiscard]] int compute() const { return level + 4; }
    [[nodiscard]] int refresh() const { return level + 5; }
    [[nodiscard]] int self() const { return level + 6; }
    [[nodiscard]] int rebindTo() const { return level + 7; }
    [[nodiscard]] int markRead() const { return level + 8; }
    [[nodiscard]] int start() const { return level + 9; }
    [[nodiscard]] int recomputeNode() const { return level + 10; }
    [[nodiscard]] int updateNode() const { return level + 11; }
    [[nodiscard]] int announceNode() const { return level + 12; }
    [[nodiscard]] int orphanNode() const { return level + 13; }
    static constexpr int nodeOps = 14;
};

// A plain function rather than a lambda, so that decltype(&circuitAt) can name the type in the
// alias and the static assertions below.
Circuit circuitAt(int level) {
    Circuit c;
    c.level = level;
    return c;
}

using CircuitOf = Computed<decltype(&circuitAt), IntProp>;

static_assert(std::is_same_v<CircuitOf::Node, Circuit::Node>);
// The four aliases stand for four different types, so finding one in place of another fails to
// compile.
static_assert(std::is_same_v<CircuitOf::State, int>);
static_assert(std::is_same_v<CircuitOf::Stored, long>);
static_assert(std::is_same_v<CircuitOf::Base, short>);
static_assert(std::is_same_v<CircuitOf::T, char>);

TEST(ComputedValueMembers, MembersNamedLikeTheBookkeepingAreTheValuesOwn) {
    IntProp level(100);
    CircuitOf circuit(&circuitAt, level);
    // Written before the first read: the results must start at 201, where a value left from
    // construction would start at 101.
    level = 200;
    // Listed in the order of the offsets, since the comparison is by position. nodeOps is static
    // and does not depend on level, so 200 is added by hand to make the last entry 214.
    const std::vector<int> got{
        circuit.link(),       circuit.unlink(),        circuit.store(),      circuit.compute(),
        circuit.refresh(),    circuit.self(),          circuit.rebindTo(),   circuit.markRead(),
        circuit.start(),      circuit.recomputeNode(), circuit.updateNode(), circuit.announceNode(),
        circuit.orphanNode(), 200 + CircuitOf::nodeOps};
    std::vector<int> want;
    for (int i = 1; i <= 14; ++i) {
        want.push_back(200 + i);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(CircuitOf::Node{3}.id, 3);
}

}  // namespace
