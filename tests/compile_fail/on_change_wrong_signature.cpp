// expect: the observer must be callable with a const T&
#include <property/notifying_gs.hpp>
#include <property/property.hpp>

#include <string>

void f() {
    property::Property<int, property::NotifyingGS<int>> p;
    p.onChange([](const std::string&) {});
}
