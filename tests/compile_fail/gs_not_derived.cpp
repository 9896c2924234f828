// expect: GS must derive publicly from T
#include <string>

#include <property/property.hpp>

struct Unrelated {
    std::string get() const { return {}; }
    void set(const std::string&) {}
};

property::Property<std::string, Unrelated> p;
