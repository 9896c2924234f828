// expect: nothing: the getter-setters refused elsewhere in this folder compile when used rightly
#include <string>

#include <property/atomic_gs.hpp>
#include <property/notifying_gs.hpp>
#include <property/property.hpp>
#include <property/transform_gs.hpp>

// Defines properties with atomic, transforming and notifying getter-setters, then assigns to them
// and registers observers in observe(), so that their members are instantiated as well as their
// types.
struct Clamp {
    int operator()(int v) const { return v < 0 ? 0 : v; }
};
struct Same {
    std::string operator()(const std::string& s) const { return s; }
};

property::Property<int, property::AtomicGS<int>> shared;
property::Property<int, property::TransformGS<int, Clamp>> clamped;
property::Property<std::string, property::TransformGS<std::string, Same>> same;
property::Property<std::string, property::NotifyingGS<std::string>> changes;

void observe() {
    shared = 1;
    // Clamp turns -1 into 0 before it is stored.
    clamped = -1;
    same = std::string("x");
    // Both kinds of observer take the new value as a const reference.
    changes.onChange([](const std::string&) {});
    changes.onWrite([](const std::string&) {});
    changes = std::string("y");
}
