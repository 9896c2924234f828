// Properties of standard-library types: a property *is* its value, so it offers every operation
// of that value, while its own get, set and assignment go through its getter-setter.

#include <iostream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "property/hash.hpp"
#include "property/property.hpp"

using property::Property;

struct Playlist {
    Property<std::string> title;
    Property<std::vector<std::string>> songs;
    Property<std::shared_ptr<std::vector<std::string>>> shared;
};

int main() {
    Playlist list;
    list.title = std::string("Road trip");  // set through the getter-setter
    list.songs.push_back("Roadrunner");     // the vector's own operation
    list.songs.push_back("Drive");

    std::cout << list.title << " has " << list.songs.size() << " songs:";
    for (const std::string& song : list.songs) {  // a vector property is a vector
        std::cout << ' ' << song;
    }
    std::cout << '\n';

    // get() returns a copy: changing it leaves the property alone.
    std::vector<std::string> copy = list.songs.get();
    copy.clear();
    std::cout << "after clearing a copy: " << list.songs.size() << " songs\n";

    // A reference binds to the stored value itself.
    std::string& raw = list.title;
    raw += " 2";
    std::cout << "renamed through a reference: " << list.title << '\n';

    // A shared-pointer property answers -> and * like the pointer it is.
    list.shared = std::make_shared<std::vector<std::string>>(list.songs);
    list.shared->push_back("Holiday");
    std::cout << "shared playlist: " << list.shared->size() << " songs, first " << (*list.shared)[0]
              << '\n';

    // Properties compare and hash as their values do.
    std::unordered_set<Property<std::string>> seen{std::string("Drive")};
    for (const std::string& song : *list.shared) {
        std::cout << song << (seen.count(Property<std::string>(song)) != 0 ? " (seen)" : "")
                  << '\n';
    }
}
