// expect: AtomicGS<T> is for arithmetic and enumeration types
#include <property/atomic_gs.hpp>
#include <property/property.hpp>

#include <string>

property::Property<std::string, property::AtomicGS<std::string>> p;
