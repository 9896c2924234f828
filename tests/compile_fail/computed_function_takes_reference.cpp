// expect: F must be callable with the sources' values and return a value
#include <string>

#include <property/computed.hpp>
#include <property/notifying_gs.hpp>

property::Property<std::string, property::NotifyingGS<std::string>> name("Ada");
property::Property<int, property::NotifyingGS<int>> count(2);

int main() {
    // The function receives a const std::string&, which binds to no std::string&.
    property::Computed title([](std::string& s, int k) { return s + std::to_string(k); }, name,
                             count);
}
