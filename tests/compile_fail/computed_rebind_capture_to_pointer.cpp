// expect: the function must convert to the computed property's own function type F
#include <property/computed.hpp>

int main() {
    property::Property<int, property::NotifyingGS<int>> width(2);
    property::Computed scaled(+[](int w) { return 2 * w; }, width);  // holds a function pointer
    const int k = 3;
    property::rebind(scaled, [k](int w) { return k * w; }, width);  // a capture: no pointer
}
