// Running out of memory never corrupts the observer list of a class-type notifying property, as
// for a primitive one (see notifying_allocation_failure_test.cpp): here copying the value
// allocates too.

#include <gtest/gtest.h>

#include <string>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using test_support::everyScenario;

TEST(NotifyingAllocationFailure, NeverLosesOrKeepsAWrongObserverForAString) {
    everyScenario<Property<std::string, NotifyingGS<std::string>>>();
}

}  // namespace
