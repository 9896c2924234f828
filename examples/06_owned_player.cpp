// A class whose public properties everyone can read and watch but only the class itself can
// write, one of them validated: a media player's volume stays within 0 to 100, and its track
// title is never blank.

#include <iostream>
#include <stdexcept>
#include <string>

#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"

using property::NotifyingGS;
using property::OnInvalid;
using property::Owned;
using property::TransformGS;
using property::ValidatingGS;

struct Percentage {
    bool operator()(int v) const { return v >= 0 && v <= 100; }
};

struct NotBlank {
    bool operator()(const std::string& s) const { return !s.empty(); }
};

/// Removes leading and trailing spaces.
struct Trim {
    std::string operator()(std::string s) const {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

// Checked, then announced: a refused volume reaches no observer.
using VolumeGS = ValidatingGS<int, Percentage, OnInvalid::reject, NotifyingGS<int>>;
// Trimmed, then checked, then announced; a blank title throws.
using TitleGS = TransformGS<
    std::string, Trim,
    ValidatingGS<std::string, NotBlank, OnInvalid::throwError, NotifyingGS<std::string>>>;

class Player {
public:
    Owned<Player, int, VolumeGS> volume{50};
    Owned<Player, std::string, TitleGS> title{std::string("(nothing)")};
    // Plain, but still written only by the player.
    Owned<Player, int> played;

    /// Turns the volume up or down by `step`; returns false, changing nothing, past either end.
    bool turn(int step) { return volume.trySet(volume + step); }

    void play(const std::string& track) {
        title = track;  // throws property::InvalidValue<std::string> for a blank track
        played = played + 1;
    }
};

int main() {
    Player player;
    // Outsiders read and observe...
    player.volume.onChange([](const int& v) { std::cout << "  [display] volume " << v << '\n'; });
    player.title.onChange(
        [](const std::string& t) { std::cout << "  [display] playing \"" << t << "\"\n"; });
    // ...but cannot write: each of these lines would fail to compile.
    // player.volume = 100;
    // player.title.set("mine");
    // player.played = Player().played;

    for (const int step : {30, 30, -60, -90}) {
        std::cout << "turn " << step << '\n';
        const bool turned = player.turn(step);
        std::cout << (turned ? "  turned" : "  refused") << ", volume is " << player.volume << '\n';
    }

    for (const char* const track : {"  Blue in Green ", "   ", "So What"}) {
        std::cout << "play \"" << track << "\"\n";
        try {
            player.play(track);
        } catch (const std::invalid_argument& e) {
            std::cout << "  refused: " << e.what() << '\n';
        }
    }
    std::cout << player.played << " tracks played; title \"" << player.title << "\"\n";
}
