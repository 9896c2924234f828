// expect: F must be a default-constructible callable type
#include <property/property.hpp>
#include <property/transform_gs.hpp>

struct NeedsArgument {
    explicit NeedsArgument(int) {}
    int operator()(int v) const { return v; }
};

property::Property<int, property::TransformGS<int, NeedsArgument>> p;
