#pragma once

// What the glitch-freedom tests share: a graph of computed properties whose types are erased, the
// shape of a case (how to make the graph, the writes of each step), and the check each case runs.
// After every write (or batch of writes), each computed property that depends on a written source
// runs its function exactly once and the others not at all, and every observer of every property,
// whenever it is called, sees every computed value equal to its function of the sources' current
// values.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace test_support {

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
        auto c = std::make_shared<property::Computed<decltype(counted), S...>>(counted, from...);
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

/// Writes made in one step: (source, value) pairs; more than one are made in one batch.
using Step = std::vector<std::pair<std::size_t, int>>;

struct Shape {
    const char* name;
    Graph (*make)();
    std::vector<Step> steps;
};

/// A case: a shape, with observers of its sources or without (a write to a source that only
/// computed properties hear of takes a path of its own).
struct ShapeCase {
    Shape shape;
    bool sourcesObserved;
};

/// Each shape without observers of its sources, then with them.
inline std::vector<ShapeCase> withAndWithoutObservers(const std::vector<Shape>& shapes) {
    std::vector<ShapeCase> cases;
    for (const Shape& shape : shapes) {
        cases.push_back({shape, false});
        cases.push_back({shape, true});
    }
    return cases;
}

/// The cases of a file's table, by their index (a plain parameter compiles much faster than a
/// case would).
class GraphShape : public ::testing::TestWithParam<std::size_t> {};

/// Makes the case's graph and its steps' writes, checking after each step.
inline void expectEachDependentRunsOnceAndNoObserverSeesAStaleValue(const ShapeCase& shapeCase) {
    const Shape& shape = shapeCase.shape;
    const bool sourcesObserved = shapeCase.sourcesObserved;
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

}  // namespace test_support
