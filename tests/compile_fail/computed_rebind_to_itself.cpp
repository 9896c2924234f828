// expect: so no property can be computed from itself
#include <functional>

#include <property/computed.hpp>

int main() {
    using Fn = std::function<int(int)>;
    property::Property<int, property::NotifyingGS<int>> width(2);
    property::Computed twice(Fn([](int w) { return 2 * w; }), width);
    property::rebind(twice, Fn([](int w) { return w; }), twice);  // a cycle
}
