// expect: Check{}(v) must accept a const T& and return whether the value may be stored
#include <string>

#include <property/property.hpp>
#include <property/validating_gs.hpp>

struct Length {
    std::size_t operator()(std::string& s) const { return s.size(); }
};

property::Property<std::string,
                   property::ValidatingGS<std::string, Length, property::OnInvalid::reject>>
    p;
