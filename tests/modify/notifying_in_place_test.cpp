// In-place edits through a NotifyingGS over a getter-setter that edits in place: the shared cases
// of support/modify.hpp, where the edit is announced once, after it is stored, and a failed one
// not at all, and what a failed edit left stays.

#include <gtest/gtest.h>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support/modify.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::NotifyingGS;
using property::UpperCaseGS;

using NotifyingInPlace = ::testing::Types<Row<NotifyingGS<Text>, false>,
                                          Row<NotifyingGS<Text, UpperCaseGS<Text>>, false, upper>>;
INSTANTIATE_TYPED_TEST_SUITE_P(NotifyingInPlace, Modify, NotifyingInPlace, );

}  // namespace
