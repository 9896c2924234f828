// Running out of memory while observers of old and new values of a string property are
// connected, or while it is muted, never corrupts its observer list: the scenarios of
// support/allocation_failure.hpp, where copying the value allocates too.

#include <gtest/gtest.h>

#include <string>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using test_support::everyOldNewAndMuteScenario;

TEST(OldNewAndMuteAllocationFailure, NeverLosesOrKeepsAWrongObserverForAString) {
    everyOldNewAndMuteScenario<Property<std::string, NotifyingGS<std::string>>>();
}

}  // namespace
