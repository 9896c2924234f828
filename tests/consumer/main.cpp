// A user's program: it reaches the library only through the way in that its build chose (an
// installed CMake package, a source checkout or pkg-config) and prints the version the headers
// carry and values stored through the library's getter-setters.

#include <iostream>
#include <string>

#include <property/property.hpp>
#include <property/upper_case_gs.hpp>
#include <property/version.hpp>

int main() {
    property::Property<std::string, property::UpperCaseGS<std::string>> name(std::string("Ada"));
    property::Property<int> age;
    age = 36;
    std::cout << "property " << PROPERTY_VERSION_STRING << " (" << PROPERTY_VERSION_MAJOR << '.'
              << PROPERTY_VERSION_MINOR << '.' << PROPERTY_VERSION_PATCH << "): " << name << ", "
              << age << '\n';
    return 0;
}
