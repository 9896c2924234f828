// Glitch-freedom where a computed property reads a source both directly and two steps away,
// after every write (or batch of writes) of the source.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "support/graph_shapes.hpp"

namespace {

using test_support::Graph;
using test_support::Model;
using test_support::Shape;

Graph differentDepths() {
    Graph g(1);
    auto& b = g.add([](int a) { return a + 1; }, [](const Model& s) { return s[0] + 1; }, 1,
                    *g.sources[0]);
    auto& c = g.add([](int v) { return v + 10; }, [](const Model& s) { return s[0] + 11; }, 1, b);
    // Reads the source itself and what is two steps from it.
    g.add([](int a, int v) { return a * 100 + v; },
          [](const Model& s) { return s[0] * 100 + s[0] + 11; }, 1, *g.sources[0], c);
    return g;
}
const std::vector<test_support::ShapeCase> cases = test_support::withAndWithoutObservers(
    {Shape{"a source read at different depths", &differentDepths, {{{0, 3}}, {{0, 4}, {0, 5}}}}});

class DepthsShape : public test_support::GraphShape {};

TEST_P(DepthsShape, EachDependentRunsOnceAndNoObserverSeesAStaleValue) {
    test_support::expectEachDependentRunsOnceAndNoObserverSeesAStaleValue(cases.at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Computed, DepthsShape, ::testing::Range(std::size_t{0}, cases.size()));

}  // namespace
