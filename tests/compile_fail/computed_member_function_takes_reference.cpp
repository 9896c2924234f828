// expect: F must be callable with the sources' values and return a value
#include <string>

#include <property/computed.hpp>
#include <property/notifying_gs.hpp>

using Text = property::Property<std::string, property::NotifyingGS<std::string>>;
using Number = property::Property<int, property::NotifyingGS<int>>;

struct Title {
    // The function receives a const std::string&, which binds to no std::string&.
    std::string operator()(std::string& s, int k) const { return s + std::to_string(k); }
};

struct Card {
    Text name{"Ada"};
    Number count{2};
    property::Computed<Title, Text, Number> title{name, count};
};

Card card;
