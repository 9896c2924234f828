#pragma once

// What the tests of the validating getter-setter share: the checks and the properties they guard.

#include <string>

#include "property/property.hpp"
#include "property/validating_gs.hpp"

namespace test_support {

struct NonNegative {
    constexpr bool operator()(int v) const noexcept { return v >= 0; }
};

struct NonEmpty {
    bool operator()(const std::string& s) const noexcept { return !s.empty(); }
};

/// A count that must not be negative, and a name that must not be empty.
template <property::OnInvalid On>
using Count = property::Property<int, property::ValidatingGS<int, NonNegative, On>>;
template <property::OnInvalid On>
using Name = property::Property<std::string, property::ValidatingGS<std::string, NonEmpty, On>>;

}  // namespace test_support
