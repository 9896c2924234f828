#pragma once

// What the tests of computed properties share: a computed int that sums two int sources.

#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace test_support {

struct Sum {
    int operator()(int a, int b) const { return a + b; }
};
using SumOf = property::Computed<Sum, IntProp, IntProp>;

}  // namespace test_support
