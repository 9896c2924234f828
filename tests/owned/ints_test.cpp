// Owner-only writes of int properties, over every getter-setter for int (plain, transformed,
// atomic, notifying over atomic, validated): the shared cases of support/owned.hpp.

#include <gtest/gtest.h>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/owned.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::AtomicGS;
using property::NotifyingGS;
using property::OnInvalid;
using property::PrimitiveGS;
using property::TransformGS;
using property::ValidatingGS;

struct IntRow : OwnedRow<int, PrimitiveGS<int>> {
    static T given() { return 7; }
    static T stored() { return 7; }
};
struct ClampRow : OwnedRow<int, TransformGS<int, Clamp0To100>> {
    static T given() { return 150; }
    static T stored() { return 100; }
};
struct AtomicRow : OwnedRow<int, AtomicGS<int>> {
    static T given() { return 7; }
    static T stored() { return 7; }
};
struct NotifyingAtomicRow : OwnedRow<int, NotifyingGS<int, AtomicGS<int>>> {
    static T given() { return 7; }
    static T stored() { return 7; }
};
struct ValidatingRow : OwnedRow<int, ValidatingGS<int, NonNegative, OnInvalid::reject>> {
    static T given() { return 7; }
    static T stored() { return 7; }
};

using IntsRows = ::testing::Types<IntRow, ClampRow, AtomicRow, NotifyingAtomicRow, ValidatingRow>;
INSTANTIATE_TYPED_TEST_SUITE_P(Ints, EveryGetterSetter, IntsRows, );

}  // namespace
