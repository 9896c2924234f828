// Glitch-freedom along a chain of computed properties, each over the one before, after every
// write (or batch of writes) of its source.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "support/graph_shapes.hpp"

namespace {

using test_support::Graph;
using test_support::Model;
using test_support::Shape;

Graph chain() {
    Graph g(1);
    auto& b = g.add([](int a) { return a + 1; }, [](const Model& s) { return s[0] + 1; }, 1,
                    *g.sources[0]);
    auto& c =
        g.add([](int v) { return v * 2; }, [](const Model& s) { return (s[0] + 1) * 2; }, 1, b);
    g.add([](int v) { return v - 3; }, [](const Model& s) { return (s[0] + 1) * 2 - 3; }, 1, c);
    return g;
}

const std::vector<test_support::ShapeCase> cases = test_support::withAndWithoutObservers(
    {Shape{"chain", &chain, {{{0, 5}}, {{0, -2}}, {{0, 5}, {0, 9}}}}});

class ChainShape : public test_support::GraphShape {};

TEST_P(ChainShape, EachDependentRunsOnceAndNoObserverSeesAStaleValue) {
    test_support::expectEachDependentRunsOnceAndNoObserverSeesAStaleValue(cases.at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Computed, ChainShape, ::testing::Range(std::size_t{0}, cases.size()));

}  // namespace
