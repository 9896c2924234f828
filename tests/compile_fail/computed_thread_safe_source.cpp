// expect: computed properties are used by one thread at a time
#include <property/atomic_gs.hpp>
#include <property/computed.hpp>

int main() {
    property::Property<int, property::NotifyingGS<int, property::AtomicGS<int>>> shared(2);
    property::Computed twice([](int w) { return 2 * w; }, shared);
}
