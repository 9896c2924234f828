#pragma once

// What the tests of batches share: two sources, a computed sum, and observers of all three.

#include <functional>

#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace test_support {

/// Two sources, a computed sum, and observers of all three.
struct BatchFixture {
    IntProp a{1};
    IntProp b{2};
    int runs = 0;
    property::Computed<std::function<int(int, int)>, IntProp, IntProp> sum{[this](int x, int y) {
                                                                               ++runs;
                                                                               return x + y;
                                                                           },
                                                                           a, b};
    Log log;
    BatchFixture() {
        a.onWrite(recorder<int>(log, "a"));
        b.onChange(recorder<int>(log, "b"));
        sum.onWrite(recorder<int>(log, "sum"));
    }
};

}  // namespace test_support
