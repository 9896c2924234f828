// In-place edits of a primitive property: the edit is made on a copy, which is then written
// through the getter-setter (notified, validated, atomic), so an edit that throws changes nothing.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/validating_gs.hpp"

namespace {

using property::AtomicGS;
using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::ValidatingGS;

struct NonNegative {
    constexpr bool operator()(int v) const noexcept { return v >= 0; }
};

TEST(ModifyPrimitive, EditsACopyThenWritesItThroughTheGetterSetter) {
    Property<int, NotifyingGS<int>> notifying(3);
    std::vector<int> told;
    notifying.onWrite([&told](const int& v) { told.push_back(v); });
    notifying.modify([](int& v) { v *= 4; });
    EXPECT_EQ(notifying, 12);
    EXPECT_EQ(told, std::vector<int>{12});

    Property<int, ValidatingGS<int, NonNegative, OnInvalid::reject>> validated(3);
    validated.modify([](int& v) { v -= 10; });
    EXPECT_EQ(validated, 3);

    Property<int, AtomicGS<int>> atomic(3);
    atomic.modify([](int& v) { v += 1; });
    EXPECT_EQ(atomic, 4);

    Property<int> plain(3);
    EXPECT_THROW(plain.modify([](int& v) {
        v = 9;
        throw std::runtime_error("edit failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(plain, 3);  // the edit was made on a copy
}

}  // namespace
