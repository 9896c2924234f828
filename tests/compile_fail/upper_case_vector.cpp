// expect: UpperCaseGS<T> stores text: T must be a std::basic_string
#include <vector>

#include <property/property.hpp>
#include <property/upper_case_gs.hpp>

property::Property<std::vector<char>, property::UpperCaseGS<std::vector<char>>> p;
