// expect: the function must convert to the computed property's own function type F
#include <property/computed.hpp>

int main() {
    property::Property<int, property::NotifyingGS<int>> width(2);
    int (*twice)(int) = [](int w) { return 2 * w; };
    property::Computed scaled(twice, width);
    const int k = 3;
    auto times = [k](int w) { return k * w; };  // with a capture: no function pointer
    property::rebind(scaled, times, width);
}
