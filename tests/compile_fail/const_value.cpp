// expect: T must not be const or volatile
#include <property/property.hpp>

property::Property<const int> p;
