// expect: the function must convert to the computed property's own function type F
#include <property/computed.hpp>

int main() {
    property::Property<int, property::NotifyingGS<int>> width(2);
    auto twice = [](int w) { return 2 * w; };
    auto thrice = [](int w) { return 3 * w; };  // another lambda: another closure type
    property::Computed scaled(twice, width);
    property::rebind(scaled, thrice, width);
}
