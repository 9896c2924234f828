// Value assignment of a class-type property whose value's copy constructor throws: over the
// plain getter-setters, the shared case of support/value_assignment.hpp; through a getter-setter
// of one's own, a set then a get.

#include <gtest/gtest.h>

#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/value_assignment.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::DefaultGS;
using property::OnInvalid;
using property::Property;
using property::TransformGS;
using property::ValidatingGS;

using FragileCases = ::testing::Types<
    Case<FragileCopies, DefaultGS<Fragile>, false, &asGiven>,
    Case<FragileCopies, TransformGS<Fragile, ExclaimFragile>, false, &exclaimedText>,
    Case<FragileCopies, ValidatingGS<Fragile, NotEmpty, OnInvalid::throwError>, false, &asGiven>>;
INSTANTIATE_TYPED_TEST_SUITE_P(CopyFails, ValueAssignment, FragileCases, );

/// A getter-setter of one's own, which the library knows nothing about.
class OwnGS : public Fragile {
public:
    [[nodiscard]] Fragile get() const { return *this; }
    void set(const Fragile& v) { static_cast<Fragile&>(*this) = v; }
};

TEST(ValueAssignment, WithAGetterSetterOfOnesOwnIsSetThenGet) {
    Property<Fragile, OwnGS> p(Fragile("old"));
    const Fragile v("new");
    Fragile::failCopies = true;
    EXPECT_THROW(p = v, CopyFailed);
    Fragile::failCopies = false;
    EXPECT_EQ(p.text, "new");
}

}  // namespace
