// expect: not an array
#include <property/property.hpp>

property::Property<int[3]> p;
