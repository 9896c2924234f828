// Running out of memory while observers of old and new values of an upper-cased string property
// are connected, or while it is muted, never corrupts its observer list: the scenarios of
// support/allocation_failure.hpp, where copying the value and the transform allocate too.

#include <gtest/gtest.h>

#include <string>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using test_support::everyOldNewAndMuteScenario;

TEST(OldNewAndMuteAllocationFailure, NeverLosesOrKeepsAWrongObserverForATransformedString) {
    everyOldNewAndMuteScenario<
        Property<std::string, NotifyingGS<std::string, property::UpperCaseGS<std::string>>>>();
}

}  // namespace
