// A settings object: one property clamps what it is given, another tells observers when it
// changes, and one does both by stacking getter-setters.

#include <iostream>
#include <string>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"

using property::NotifyingGS;
using property::Property;
using property::TransformGS;

struct Clamp0To100 {
    int operator()(int v) const { return v < 0 ? 0 : v > 100 ? 100 : v; }
};

/// Removes leading and trailing spaces.
struct Trim {
    std::string operator()(std::string s) const {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

struct Settings {
    // Clamps every value written to it.
    Property<int, TransformGS<int, Clamp0To100>> brightness{50};
    // Trims, then tells its observers.
    Property<std::string, NotifyingGS<std::string, TransformGS<std::string, Trim>>> userName;
    // Clamps, then tells its observers.
    Property<int, NotifyingGS<int, TransformGS<int, Clamp0To100>>> volume{30};
};

int main() {
    Settings settings;
    // Told of every write, even one storing the name it already holds.
    settings.userName.onWrite(
        [](const std::string& name) { std::cout << "user name is now \"" << name << "\"\n"; });
    // Told only when the clamped value differs from the last one.
    settings.volume.onChange([](const int& v) { std::cout << "volume is now " << v << '\n'; });

    settings.brightness = 140;
    std::cout << "brightness 140 stored as " << settings.brightness << '\n';
    settings.brightness = -3;
    std::cout << "brightness -3 stored as " << settings.brightness << '\n';

    settings.userName = std::string("  ada  ");

    for (int v : {80, 120, 150, 100, 40}) {
        std::cout << "set volume " << v << '\n';
        settings.volume = v;
    }
}
