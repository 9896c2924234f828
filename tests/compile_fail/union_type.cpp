// expect: T must be a class, arithmetic or enumeration type
#include <property/property.hpp>

union Either {
    int i;
    float f;
};

property::Property<Either> p;
