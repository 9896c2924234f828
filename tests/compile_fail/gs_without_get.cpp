// expect: GS must offer get() returning T by value
#include <string>

#include <property/property.hpp>

struct WriteOnlyGS : std::string {
    void set(const std::string&) {}
};

property::Property<std::string, WriteOnlyGS> p;
