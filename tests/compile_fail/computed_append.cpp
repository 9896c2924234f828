// expect: a computed property is read-only (set, assignment, modify)
#include <string>

#include <property/computed.hpp>

int main() {
    property::Property<std::string, property::NotifyingGS<std::string>> name("Ada");
    property::Computed greeting([](const std::string& n) { return "Hello, " + n; }, name);
    greeting += "!";  // a write, as greeting = ...; write to name instead
}
