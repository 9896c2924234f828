// expect: nothing: this positive control must compile, proving the harness can tell
#include <memory>
#include <string>

#include <property/box.hpp>
#include <property/property.hpp>
#include <property/upper_case_gs.hpp>

// Defines properties over an empty class, a move-only pointer, an int, a boxed raw pointer and two
// string getter-setters, all of which must compile.
struct Open {};

struct LoggingGS : std::string {
    std::string get() const { return *this; }
    // The cast selects std::string's assignment; LoggingGS's own assignment operators hide it.
    void set(const std::string& v) { static_cast<std::string&>(*this) = v; }
};

property::Property<Open> open;
property::Property<std::unique_ptr<int>> owner;
property::Property<int> number;
property::Property<property::Box<int*>> pointer;
property::Property<std::string, LoggingGS> logged;
property::Property<std::string, property::UpperCaseGS<std::string>> shouted;
