// Observers of old and new values of a string property: the scripts of
// support/old_new_scripts.hpp.

#include <gtest/gtest.h>

#include "support/notifying.hpp"
#include "support/old_new_scripts.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up

INSTANTIATE_TYPED_TEST_SUITE_P(Strings, OldAndNewValues, StringProp, );

}  // namespace
