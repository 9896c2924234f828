// expect: DefaultGS<T> derives from T, so T must be a non-final, non-const class
#include <property/property.hpp>

property::Property<int, property::DefaultGS<int>> p;
