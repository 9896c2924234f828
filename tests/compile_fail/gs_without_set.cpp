// expect: GS must offer set(const T&)
#include <string>

#include <property/property.hpp>

struct ReadOnlyGS : std::string {
    std::string get() const { return *this; }
};

property::Property<std::string, ReadOnlyGS> p;
