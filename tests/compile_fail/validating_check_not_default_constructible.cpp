// expect: Check must be a default-constructible callable type
#include <property/property.hpp>
#include <property/validating_gs.hpp>

struct AtLeast {
    explicit AtLeast(int m) : minimum(m) {}
    bool operator()(int v) const { return v >= minimum; }
    int minimum;
};

property::Property<int, property::ValidatingGS<int, AtLeast, property::OnInvalid::reject>> p;
