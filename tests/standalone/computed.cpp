// <property/computed.hpp> alone: a property computed from two notifying ones.

#include <property/computed.hpp>

int main() {
    property::Property<int, property::NotifyingGS<int>> width(2);
    property::Property<int, property::NotifyingGS<int>> height(3);
    property::Computed area([](int w, int h) { return w * h; }, width, height);
    width = 4;
    return area.get() == 12 ? 0 : 1;
}
