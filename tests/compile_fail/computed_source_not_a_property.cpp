// expect: each source must be a notifying property
#include <property/computed.hpp>

int main() {
    int width = 2;  // a plain variable announces nothing
    property::Computed twice([](int w) { return 2 * w; }, width);
}
