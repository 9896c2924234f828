// Muting int properties, over the default and a thread-safe base: the scripts of
// support/mute_scripts.hpp.

#include <gtest/gtest.h>

#include "support/mute_scripts.hpp"
#include "support/notifying.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up

using IntProps = ::testing::Types<IntProp, SharedIntProp>;
INSTANTIATE_TYPED_TEST_SUITE_P(Ints, Muting, IntProps, );

}  // namespace
