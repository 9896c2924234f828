// What a batch costs does not grow with the number of properties in it: finding a written
// property's note, forgetting a property destroyed while a batch is open, and taking a computed
// property destroyed while it waits to be announced out of the queue each examine a bounded
// number of entries. Counted, not timed: the graph counts the entries its searches examine
// (property::detail::graph.searched, a test hook), and each case must stay within a few per
// operation, at a small size and at a size sixteen times larger.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Batch;
using property::Computed;
using test_support::IntProp;

/// The entries the graph's searches examine while `run()` runs.
std::size_t searchedBy(const std::function<void()>& run) {
    const std::size_t before = property::detail::graph.searched;
    run();
    return property::detail::graph.searched - before;
}

struct CostCase {
    const char* name;
    // Does n operations of the kind measured; returns what the searches examined meanwhile.
    std::function<std::size_t(std::size_t n)> run;
};

std::vector<std::unique_ptr<IntProp>> observedProperties(std::size_t n, int& calls) {
    std::vector<std::unique_ptr<IntProp>> props;
    for (std::size_t i = 0; i < n; ++i) {
        props.push_back(std::make_unique<IntProp>(0));
        props.back()->onWrite([&calls](const int&) { ++calls; });
    }
    return props;
}

const std::vector<CostCase>& costCases() {
    static const std::vector<CostCase> cases = {
        {"writes in a batch, each property written twice",
         [](std::size_t n) {
             int calls = 0;
             auto props = observedProperties(n, calls);
             const std::size_t searched = searchedBy([&] {
                 Batch batch;
                 for (int round = 1; round <= 2; ++round) {
                     for (auto& p : props) {
                         *p = round;
                     }
                 }
             });
             EXPECT_EQ(calls, static_cast<int>(n));  // each announced once
             return searched;
         }},
        {"properties written and destroyed while a batch is open",
         [](std::size_t n) {
             int calls = 0;
             auto props = observedProperties(n, calls);
             const std::size_t searched = searchedBy([&] {
                 Batch batch;
                 for (auto& p : props) {
                     *p = 1;
                 }
                 while (!props.empty()) {
                     props.pop_back();  // the last written first
                 }
             });
             EXPECT_EQ(calls, 0);
             return searched;
         }},
        {"computed properties destroyed while waiting to be announced",
         [](std::size_t n) {
             using Copy = Computed<int (*)(int), IntProp>;
             IntProp source(0);
             std::vector<std::unique_ptr<Copy>> copies;
             int calls = 0;
             for (std::size_t i = 0; i < n; ++i) {
                 copies.push_back(std::make_unique<Copy>([](int v) { return v; }, source));
                 copies.back()->onWrite([&copies, &calls, i](const int&) {
                     ++calls;
                     // The first one announced destroys the others, which wait their turn: the
                     // last one queued first.
                     for (std::size_t k = copies.size(); k-- > 0;) {
                         if (k != i) {
                             copies[k].reset();
                         }
                     }
                 });
             }
             const std::size_t searched = searchedBy([&] { source = 1; });
             EXPECT_EQ(calls, 1);
             return searched;
         }},
    };
    return cases;
}

class BatchCost : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BatchCost, ExaminesABoundedNumberOfEntriesPerOperationWhateverTheSize) {
    const CostCase& c = costCases()[GetParam()];
    SCOPED_TRACE(c.name);
    for (const std::size_t n : {std::size_t{256}, std::size_t{4096}}) {
        const std::size_t searched = c.run(n);
        EXPECT_LE(searched, 4 * n) << "at " << n << " properties";
    }
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchCost, ::testing::Range<std::size_t>(0, 3));

}  // namespace
