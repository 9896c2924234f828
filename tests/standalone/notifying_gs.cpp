// <property/notifying_gs.hpp> alone: an observed property.

#include <property/notifying_gs.hpp>

int main() {
    property::Property<int, property::NotifyingGS<int>> count;
    int seen = 0;
    // 3 differs from the initial 0, so this runs before the assignment returns.
    count.onChange([&seen](const int& v) { seen = v; });
    count = 3;
    return seen == 3 ? 0 : 1;
}
