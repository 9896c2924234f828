// <property/atomic_gs.hpp> alone: an atomic primitive property.

#include <property/atomic_gs.hpp>

int main() {
    property::Property<int, property::AtomicGS<int>> progress;
    progress = 42;
    const int seen = progress;
    return seen == 42 ? 0 : 1;
}
