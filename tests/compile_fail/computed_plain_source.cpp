// expect: each source must be a notifying property
#include <property/computed.hpp>

int main() {
    property::Property<int> width(2);  // its writes announce nothing
    property::Computed twice([](int w) { return 2 * w; }, width);
}
