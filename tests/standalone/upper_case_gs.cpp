// <property/upper_case_gs.hpp> alone: an upper-casing string property.

#include <property/upper_case_gs.hpp>

int main() {
    property::Property<std::string, property::UpperCaseGS<std::string>> name;
    name = std::string("Ada");
    return name == "ADA" ? 0 : 1;
}
