// expect: F{}(v) must accept a const T& and return the value to store
#include <property/property.hpp>
#include <property/transform_gs.hpp>

#include <string>

struct Length {
    std::size_t operator()(const std::string& s) const { return s.size(); }
};

property::Property<std::string, property::TransformGS<std::string, Length>> p;
