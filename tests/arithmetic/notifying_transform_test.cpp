// Compound assignment and increments of a notifying int property over a transform over a
// thread-safe base: the shared case of support/arithmetic.hpp, every operator announced once.

#include <gtest/gtest.h>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/transform_gs.hpp"
#include "support/arithmetic.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::AtomicGS;
using property::NotifyingGS;
using property::TransformGS;

using NotifyingTransformCases = ::testing::Types<
    IntCase<NotifyingGS<int, TransformGS<int, ClampThousand, AtomicGS<int>>>, true>>;
INSTANTIATE_TYPED_TEST_SUITE_P(NotifyingTransform, IntArithmetic, NotifyingTransformCases, );

}  // namespace
