// Glitch-freedom over two sources, written alone and together in one batch: a computed property
// over both, one over that and a source, and one over the second source alone.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "support/graph_shapes.hpp"

namespace {

using test_support::Graph;
using test_support::Model;
using test_support::Shape;

Graph twoSources() {
    Graph g(2);
    auto& p = g.add([](int x, int y) { return x + y; }, [](const Model& s) { return s[0] + s[1]; },
                    3, *g.sources[0], *g.sources[1]);
    g.add([](int v, int x) { return v * x; }, [](const Model& s) { return (s[0] + s[1]) * s[0]; },
          3, p, *g.sources[0]);
    g.add([](int y) { return -y; }, [](const Model& s) { return -s[1]; }, 2, *g.sources[1]);
    return g;
}

const std::vector<test_support::ShapeCase> cases = test_support::withAndWithoutObservers(
    {Shape{"two sources in one batch",
           &twoSources,
           {{{0, 4}, {1, 6}}, {{1, 2}}, {{0, 1}}, {{1, 8}, {0, 3}, {1, 9}}}}});

class TwoSourcesShape : public test_support::GraphShape {};

TEST_P(TwoSourcesShape, EachDependentRunsOnceAndNoObserverSeesAStaleValue) {
    test_support::expectEachDependentRunsOnceAndNoObserverSeesAStaleValue(cases.at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Computed, TwoSourcesShape, ::testing::Range(std::size_t{0}, cases.size()));

}  // namespace
