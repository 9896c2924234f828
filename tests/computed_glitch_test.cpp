// Glitch-freedom over a table of graph shapes: after every write (or batch of writes), each
// computed property that depends on a written source runs its function exactly once and the
// others not at all, and every observer of every property, whenever it is called, sees every
// computed value equal to its function of the sources' current values.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;

using Model = std::vector<int>;

/// A graph under test, its types erased: its sources, and for each computed property how to read
/// it, what it should hold given the sources' values, which sources it depends on (a bit each),
/// and how often its function ran.
struct Graph {
    std::vector<std::unique_ptr<IntProp>> sources;
    std::vector<std::shared_ptr<void>> keep;  // the computed properties
    std::vector<std::function<int()>> read;
    std::vector<std::function<int(const Model&)>> expected;
    std::vector<unsigned> dependsOn;
    std::vector<std::function<void(const std::function<void()>&)>> observe;
    std::shared_ptr<std::vector<int>> runs = std::make_shared<std::vector<int>>();

    explicit Graph(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            sources.push_back(std::make_unique<IntProp>(static_cast<int>(i) + 1));
        }
    }

    std::vector<int> sourceValues() const {
        std::vector<int> v;
        for (const auto& s : sources) {
            v.push_back(s->get());
        }
        return v;
    }

    /// Adds a computed property of `f` over `from`, whose runs are counted; `model` is its
    /// reference evaluation and `depends` the sources it depends on, a bit each.
    template <class F, class... S>
    auto& add(F f, std::function<int(const Model&)> model, unsigned depends, S&... from) {
        const std::size_t k = runs->size();
        runs->push_back(0);
        auto counted = [f, runs = runs, k](auto... v) {
            ++(*runs)[k];
            return f(v...);
        };
        auto c = std::make_shared<Computed<decltype(counted), S...>>(counted, from...);
        read.push_back([p = c.get()] { return p->get(); });
        expected.push_back(std::move(model));
        dependsOn.push_back(depends);
        observe.push_back([p = c.get()](const std::function<void()>& check) {
            p->onWrite([check](const int&) { check(); });
        });
        keep.push_back(c);
        return *c;
    }
};

Graph chain() {
    Graph g(1);
    auto& b = g.add([](int a) { return a + 1; }, [](const Model& s) { return s[0] + 1; }, 1,
                    *g.sources[0]);
    auto& c =
        g.add([](int v) { return v * 2; }, [](const Model& s) { return (s[0] + 1) * 2; }, 1, b);
    g.add([](int v) { return v - 3; }, [](const Model& s) { return (s[0] + 1) * 2 - 3; }, 1, c);
    return g;
}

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

Graph twoSources() {
    Graph g(2);
    auto& p = g.add([](int x, int y) { return x + y; }, [](const Model& s) { return s[0] + s[1]; },
                    3, *g.sources[0], *g.sources[1]);
    g.add([](int v, int x) { return v * x; }, [](const Model& s) { return (s[0] + s[1]) * s[0]; },
          3, p, *g.sources[0]);
    g.add([](int y) { return -y; }, [](const Model& s) { return -s[1]; }, 2, *g.sources[1]);
    return g;
}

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

/// Writes made in one step: (source, value) pairs; more than one are made in one batch.
using Step = std::vector<std::pair<std::size_t, int>>;

struct Shape {
    const char* name;
    Graph (*make)();
    std::vector<Step> steps;
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name;
}

// Each shape with and without observers of the sources: a write to a source that only computed
// properties hear of takes a path of its own.
class GraphShapes : public ::testing::TestWithParam<std::tuple<Shape, bool>> {};

TEST_P(GraphShapes, EachDependentRunsOnceAndNoObserverSeesAStaleValue) {
    const Shape& shape = std::get<0>(GetParam());
    const bool sourcesObserved = std::get<1>(GetParam());
    Graph g = shape.make();
    std::vector<std::string> faults;
    int calls = 0;
    auto check = [&] {
        ++calls;
        const std::vector<int> now = g.sourceValues();
        for (std::size_t k = 0; k < g.read.size(); ++k) {
            if (g.read[k]() != g.expected[k](now)) {
                faults.push_back("computed " + std::to_string(k) + " is stale in an observer");
            }
        }
    };
    for (auto& s : g.sources) {
        if (sourcesObserved) {
            s->onWrite([check](const int&) { check(); });
        }
    }
    for (const auto& observe : g.observe) {
        observe(check);
    }
    for (const Step& step : shape.steps) {
        const std::vector<int> before = *g.runs;
        unsigned written = 0;
        {
            std::unique_ptr<property::Batch> batch;
            if (step.size() > 1) {
                batch = std::make_unique<property::Batch>();
            }
            for (const auto& [source, value] : step) {
                *g.sources[source] = value;
                written |= 1U << source;
            }
            if (batch) {
                EXPECT_EQ(*g.runs, before) << "nothing is recomputed before the batch ends";
                batch->end();
            }
        }
        const std::vector<int> now = g.sourceValues();
        for (std::size_t k = 0; k < g.read.size(); ++k) {
            const int ran = (*g.runs)[k] - before[k];
            EXPECT_EQ(ran, (g.dependsOn[k] & written) != 0 ? 1 : 0)
                << shape.name << ": computed " << k << " ran " << ran << " times";
            EXPECT_EQ(g.read[k](), g.expected[k](now)) << shape.name << ": computed " << k;
        }
    }
    EXPECT_GT(calls, 0);
    EXPECT_EQ(faults, std::vector<std::string>{}) << shape.name;
}

INSTANTIATE_TEST_SUITE_P(
    Computed, GraphShapes,
    ::testing::Combine(
        ::testing::Values(Shape{"chain", &chain, {{{0, 5}}, {{0, -2}}, {{0, 5}, {0, 9}}}},
                          Shape{"diamond", &diamond, {{{0, 5}}, {{0, 7}}, {{0, 7}}}},
                          Shape{"wide fan-in", &wideFanIn, {{{3, 9}}, {{0, 2}, {7, 3}, {4, 1}}}},
                          Shape{"two sources in one batch",
                                &twoSources,
                                {{{0, 4}, {1, 6}}, {{1, 2}}, {{0, 1}}, {{1, 8}, {0, 3}, {1, 9}}}},
                          Shape{"a source read at different depths",
                                &differentDepths,
                                {{{0, 3}}, {{0, 4}, {0, 5}}}}),
        ::testing::Bool()));

TEST(GraphShapes, ADiamondRunsItsLastFunctionOnceAndAnnouncesOnce) {
    IntProp a(1);
    Computed b([](int v) { return v + 1; }, a);
    Computed c([](int v) { return v * 2; }, a);
    int runs = 0;
    Computed d(
        [&runs](int x, int y) {
            ++runs;
            return x + y;
        },
        b, c);
    std::vector<int> seen;
    d.onChange([&seen](const int& v) { seen.push_back(v); });
    a = 10;
    EXPECT_EQ(runs, 2);  // made, then once for the write
    EXPECT_EQ(seen, std::vector<int>{31});
}

}  // namespace
