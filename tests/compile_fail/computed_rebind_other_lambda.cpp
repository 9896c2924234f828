// expect: the function must convert to the computed property's own function type F
#include <property/computed.hpp>

int main() {
    property::Property<int, property::NotifyingGS<int>> width(2);
    property::Computed twice([](int w) { return 2 * w; }, width);
    property::rebind(twice, [](int w) { return 3 * w; }, width);  // another closure type
}
