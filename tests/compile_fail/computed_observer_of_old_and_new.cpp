// expect: a computed property keeps no value from before a recompute
#include <property/computed.hpp>

int main() {
    property::Property<int, property::NotifyingGS<int>> width(2);
    property::Computed twice([](int w) { return 2 * w; }, width);
    twice.onChange([](const int& before, const int& now) { return before + now; });
}
