// Glitch-freedom in a diamond: two computed properties over one source and a third over both run
// once each per write.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "support/graph_shapes.hpp"

namespace {

using test_support::Graph;
using test_support::Model;
using test_support::Shape;

// Source value a gives b = a + 1 and c = 2a, which meet again in their sum. Each add() pairs the
// real function with its closed form over the sources, and the 1 is a bit mask saying that only
// source 0 is behind it.
Graph diamond() {
    Graph g(1);
    auto& b = g.add([](int a) { return a + 1; }, [](const Model& s) { return s[0] + 1; }, 1,
                    *g.sources[0]);
    auto& c = g.add([](int a) { return a * 2; }, [](const Model& s) { return s[0] * 2; }, 1,
                    *g.sources[0]);
    g.add([](int x, int y) { return x + y; }, [](const Model& s) { return s[0] + 1 + s[0] * 2; }, 1,
          b, c);
    return g;
}

// Writing 5 gives 6 + 10 = 16 and writing 7 gives 8 + 14 = 22; the second 7 is an equal write.
const std::vector<test_support::ShapeCase> cases = test_support::withAndWithoutObservers(
    {Shape{"diamond", &diamond, {{{0, 5}}, {{0, 7}}, {{0, 7}}}}});

class DiamondShape : public test_support::GraphShape {};

TEST_P(DiamondShape, EachDependentRunsOnceAndNoObserverSeesAStaleValue) {
    test_support::expectEachDependentRunsOnceAndNoObserverSeesAStaleValue(cases.at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Computed, DiamondShape, ::testing::Range(std::size_t{0}, cases.size()));

}  // namespace
