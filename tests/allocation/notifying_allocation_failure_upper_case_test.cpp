// Running out of memory never corrupts the observer list of an upper-cased string notifying
// property, as for a primitive one (see notifying_allocation_failure_test.cpp): here copying the
// value allocates too, and so does the getter-setter's transform.

#include <gtest/gtest.h>

#include <string>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using test_support::everyScenario;

TEST(NotifyingAllocationFailure, NeverLosesOrKeepsAWrongObserverForATransformedString) {
    everyScenario<
        Property<std::string, NotifyingGS<std::string, property::UpperCaseGS<std::string>>>>();
}

}  // namespace
