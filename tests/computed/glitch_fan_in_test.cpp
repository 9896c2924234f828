// Glitch-freedom where eight sources meet in one computed property, after a write of one source
// and a batch that writes three.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "support/graph_shapes.hpp"

namespace {

using test_support::Graph;
using test_support::Model;
using test_support::Shape;

// Each source has its own weight, 1 to 8, so two sources holding different values cannot be
// swapped without changing the sum. The mask 0xFF has one bit set for each of the eight sources.
Graph wideFanIn() {
    Graph g(8);
    auto& s = g.sources;
    g.add([](int a, int b, int c, int d, int e, int f, int h,
             int i) { return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * h + 8 * i; },
          [](const Model& m) {
              int sum = 0;
              for (std::size_t i = 0; i < 8; ++i) {
                  sum += static_cast<int>(i + 1) * m[i];
              }
              return sum;
          },
          0xFF, *s[0], *s[1], *s[2], *s[3], *s[4], *s[5], *s[6], *s[7]);
    return g;
}

// The first step writes 9 to source 3, which adds 4 * 9 = 36 to the sum. The second is one batch,
// whose three writes add 2 + 8 * 3 + 5 = 31 but must cause a single run.
const std::vector<test_support::ShapeCase> cases = test_support::withAndWithoutObservers(
    {Shape{"wide fan-in", &wideFanIn, {{{3, 9}}, {{0, 2}, {7, 3}, {4, 1}}}}});

class FanInShape : public test_support::GraphShape {};

TEST_P(FanInShape, EachDependentRunsOnceAndNoObserverSeesAStaleValue) {
    test_support::expectEachDependentRunsOnceAndNoObserverSeesAStaleValue(cases.at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Computed, FanInShape, ::testing::Range(std::size_t{0}, cases.size()));

}  // namespace
