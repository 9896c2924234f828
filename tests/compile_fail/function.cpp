// expect: not a function
#include <property/property.hpp>

property::Property<void(int)> p;
