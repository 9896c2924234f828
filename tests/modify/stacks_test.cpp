// In-place edits through the getter-setters that do not notify: the shared cases of
// support/modify.hpp over each stack.

#include <gtest/gtest.h>

#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/modify.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::DefaultGS;
using property::OnInvalid;
using property::TransformGS;
using property::UpperCaseGS;
using property::ValidatingGS;

using PlainStacks =
    ::testing::Types<Row<DefaultGS<Text>, false>, Row<UpperCaseGS<Text>, false, upper>,
                     Row<TransformGS<Text, Exclaim>, true, exclaimed>,
                     Row<ValidatingGS<Text, AtMost100, OnInvalid::reject>, true>,
                     Row<ValidatingGS<Text, AtMost100, OnInvalid::throwError>, true>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Plain, Modify, PlainStacks, );

}  // namespace
