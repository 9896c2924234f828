// Compound assignment and increments of notifying int properties, over the default and a
// thread-safe base: the shared case of support/arithmetic.hpp, every operator announced once.

#include <gtest/gtest.h>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "support/arithmetic.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::AtomicGS;
using property::NotifyingGS;

using NotifyingIntCases = ::testing::Types<IntCase<NotifyingGS<int>, true>,
                                           IntCase<NotifyingGS<int, AtomicGS<int>>, true>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Notifying, IntArithmetic, NotifyingIntCases, );

}  // namespace
