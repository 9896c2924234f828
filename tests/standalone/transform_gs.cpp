// <property/transform_gs.hpp> alone: a property that transforms what it stores.

#include <property/transform_gs.hpp>

struct Halve {
    int operator()(int v) const { return v / 2; }
};

int main() {
    property::Property<int, property::TransformGS<int, Halve>> half(8);
    return half == 4 ? 0 : 1;
}
