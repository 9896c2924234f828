// Owner-only writes of string properties, as given, upper-cased and notifying: the shared cases of
// support/owned.hpp.

#include <gtest/gtest.h>

#include <string>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support/owned.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::DefaultGS;
using property::NotifyingGS;
using property::UpperCaseGS;

struct StringRow : OwnedRow<std::string, DefaultGS<std::string>> {
    static T given() { return "ada"; }
    static T stored() { return "ada"; }
};
struct UpperRow : OwnedRow<std::string, UpperCaseGS<std::string>> {
    static T given() { return "ada"; }
    static T stored() { return "ADA"; }
};
struct NotifyingRow : OwnedRow<std::string, NotifyingGS<std::string>> {
    static T given() { return "ada"; }
    static T stored() { return "ada"; }
};
using StringsRows = ::testing::Types<StringRow, UpperRow, NotifyingRow>;
INSTANTIATE_TYPED_TEST_SUITE_P(Strings, EveryGetterSetter, StringsRows, );

}  // namespace
