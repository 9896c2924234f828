// <property/box.hpp> alone: a boxed scalar in a property.

#include <property/box.hpp>

int main() {
    property::Property<property::Box<int>> count(property::Box<int>(2));
    const int twice = 2 * count;
    return twice == 4 ? 0 : 1;
}
