// Compound assignment and increments of int properties whose getter-setters do not announce
// writes: the shared case of support/arithmetic.hpp over each.

#include <gtest/gtest.h>

#include "property/atomic_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "support/arithmetic.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::AtomicGS;
using property::TransformGS;

using PlainIntCases =
    ::testing::Types<IntCase<property::PrimitiveGS<int>, false>, IntCase<AtomicGS<int>, false>,
                     IntCase<TransformGS<int, ClampThousand>, false>,
                     IntCase<TransformGS<int, ClampThousand, AtomicGS<int>>, false>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Plain, IntArithmetic, PlainIntCases, );

}  // namespace
