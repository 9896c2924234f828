// Muting a string property: the scripts of support/mute_scripts.hpp.

#include <gtest/gtest.h>

#include "support/mute_scripts.hpp"
#include "support/notifying.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up

INSTANTIATE_TYPED_TEST_SUITE_P(Strings, Muting, StringProp, );

}  // namespace
