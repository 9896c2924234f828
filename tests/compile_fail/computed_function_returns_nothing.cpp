// expect: F must be callable with the sources' values and return a value
#include <property/computed.hpp>
#include <property/notifying_gs.hpp>

property::Property<int, property::NotifyingGS<int>> width(2);

int main() {
    property::Computed logged([](int w) { static_cast<void>(w); }, width);
}
