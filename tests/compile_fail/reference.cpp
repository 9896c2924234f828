// expect: T must not be a reference
#include <property/property.hpp>

int value = 0;
property::Property<int&> p;
