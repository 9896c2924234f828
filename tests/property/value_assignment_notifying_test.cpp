// Value assignment of a notifying class-type property whose value's copy constructor throws,
// with the notification above or below a validation or a transform: the shared case of
// support/value_assignment.hpp.

#include <gtest/gtest.h>

#include "property/notifying_gs.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/value_assignment.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::NotifyingGS;
using property::OnInvalid;
using property::TransformGS;
using property::ValidatingGS;

using NotifyingFragileCases = ::testing::Types<
    Case<FragileCopies, NotifyingGS<Fragile>, true, &asGiven>,
    Case<FragileCopies, NotifyingGS<Fragile, ValidatingGS<Fragile, NotEmpty, OnInvalid::reject>>,
         true, &asGiven>,
    Case<FragileCopies, NotifyingGS<Fragile, TransformGS<Fragile, ExclaimFragile>>, true,
         &exclaimedText>,
    Case<FragileCopies, TransformGS<Fragile, ExclaimFragile, NotifyingGS<Fragile>>, true,
         &exclaimedText>>;
INSTANTIATE_TYPED_TEST_SUITE_P(NotifyingCopyFails, ValueAssignment, NotifyingFragileCases, );

}  // namespace
