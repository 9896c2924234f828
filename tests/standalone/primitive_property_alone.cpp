// Including property/property.hpp alone is enough to use a primitive property: this translation
// unit includes nothing else.

#include <property/property.hpp>

int main() {
    property::Property<int> count(1);
    count.set(count.get() + 1);
    count = count + 3;
    const int copy = count;
    const property::Property<double> half(0.5);
    return copy == 5 && half < 1.0 ? 0 : 1;
}
