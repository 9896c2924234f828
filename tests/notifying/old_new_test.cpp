// Observers of old and new values of int properties, over the default and a thread-safe base:
// the scripts of support/old_new_scripts.hpp.

#include <gtest/gtest.h>

#include "support/notifying.hpp"
#include "support/old_new_scripts.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up

using IntProps = ::testing::Types<IntProp, SharedIntProp>;
INSTANTIATE_TYPED_TEST_SUITE_P(Ints, OldAndNewValues, IntProps, );

}  // namespace
