// expect: a computed property is read-only (set, assignment, modify)
#include <property/computed.hpp>

int main() {
    property::Property<int, property::NotifyingGS<int>> width(2);
    property::Computed twice([](int w) { return 2 * w; }, width);
    twice.set(5);  // write to width instead
}
