// expect: PrimitiveGS<T> holds an arithmetic or enumeration type
#include <string>

#include <property/property.hpp>

property::Property<std::string, property::PrimitiveGS<std::string>> p;
