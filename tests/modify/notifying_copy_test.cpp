// In-place edits through a transform or a validation over a NotifyingGS, which edit a copy: the
// shared cases of support/modify.hpp, where the edit is announced once, after the getter-setter
// ran, and a failed or refused one not at all, leaving the old value.

#include <gtest/gtest.h>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/modify.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::NotifyingGS;
using property::OnInvalid;
using property::TransformGS;
using property::ValidatingGS;

using NotifyingOnACopy = ::testing::Types<
    Row<TransformGS<Text, Exclaim, NotifyingGS<Text>>, true, exclaimed>,
    Row<ValidatingGS<Text, AtMost100, OnInvalid::reject, NotifyingGS<Text>>, true>>;
INSTANTIATE_TYPED_TEST_SUITE_P(NotifyingOnACopy, Modify, NotifyingOnACopy, );

}  // namespace
