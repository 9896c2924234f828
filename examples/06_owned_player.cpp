// A class whose public properties everyone can read and watch but only the class itself can
// write, one of them validated: a media player's volume stays within 0 to 100, its track title is
// never blank, and its queue of tracks, edited in place, holds at most three. The volume's display
// is told the old and the new volume, and restoring a saved session is muted.

#include <cstddef>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/scoped_mute.hpp"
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

struct AtMostThree {
    bool operator()(const std::vector<std::string>& q) const { return q.size() <= 3; }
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
// Checked, then announced: an edit that would make the queue too long keeps the old queue.
using Queue = std::vector<std::string>;
using QueueGS = ValidatingGS<Queue, AtMostThree, OnInvalid::reject, NotifyingGS<Queue>>;

class Player {
public:
    Owned<Player, int, VolumeGS> volume{50};
    Owned<Player, std::string, TitleGS> title{std::string("(nothing)")};
    Owned<Player, Queue, QueueGS> queue;
    // Plain, but still written only by the player.
    Owned<Player, int> played;

    /// Adds `track` to the queue in place, one announced write; returns false, changing nothing,
    /// when the queue is full.
    bool enqueue(const std::string& track) {
        const std::size_t before = queue.size();
        queue.modify([&track](Queue& q) { q.push_back(track); });
        return queue.size() != before;
    }

    /// Turns the volume up or down by `step`; returns false, changing nothing, past either end.
    bool turn(int step) { return volume.trySet(volume + step); }

    /// Restores a saved session. Muted, so the displays do not react to each field: they next
    /// hear of the next change.
    void restore(int savedVolume, const Queue& savedQueue) {
        const property::ScopedMute quietVolume(volume);
        const property::ScopedMute quietQueue(queue);
        volume = savedVolume;
        queue = savedQueue;
    }

    void play(const std::string& track) {
        title = track;  // throws property::InvalidValue<std::string> for a blank track
        played = played + 1;
    }
};

int main() {
    Player player;
    // Outsiders read and observe...
    player.volume.onChange([](const int& before, const int& now) {
        std::cout << "  [display] volume " << before << " -> " << now << '\n';
    });
    player.title.onChange(
        [](const std::string& t) { std::cout << "  [display] playing \"" << t << "\"\n"; });
    // ...but cannot write: each of these lines would fail to compile.
    // player.volume = 100;
    // player.title.set("mine");
    // player.played = Player().played;
    // player.queue.modify([](Queue& q) { q.clear(); });
    player.queue.onWrite([](const Queue& q) {
        std::cout << "  [display] " << q.size() << " queued, last \"" << q.back() << "\"\n";
    });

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

    for (const char* const track :
         {"Freddie Freeloader", "All Blues", "Flamenco Sketches", "Nardis"}) {
        std::cout << "queue \"" << track << "\"\n";
        if (!player.enqueue(track)) {
            std::cout << "  refused, " << player.queue.size() << " queued\n";
        }
    }

    std::cout << "restore volume 35 and one track, muted\n";
    player.restore(35, {"Nardis"});
    std::cout << "  volume is " << player.volume << ", " << player.queue.size() << " queued\n";
    std::cout << "turn 5\n";
    player.turn(5);
}
