// expect: nothing: computed properties, variables and members, compile when used rightly
#include <string>

#include <property/computed.hpp>
#include <property/notifying_gs.hpp>

using Text = property::Property<std::string, property::NotifyingGS<std::string>>;
using Number = property::Property<int, property::NotifyingGS<int>>;

// Has no state, so a computed member can default-construct it and be given its sources alone.
struct Title {
    std::string operator()(const std::string& s, int k) const { return s + std::to_string(k); }
};

std::string describe(std::string s, const int& k) {
    return s + std::to_string(k);
}

// Members are initialized in declaration order, so name and count must stay above the computed
// members that read them.
struct Card {
    Text name{"Ada"};
    Number count{2};
    property::Computed<Title, Text, Number> title{name, count};
    property::Computed<Title, decltype(name), decltype(count)> heading{name, count};
    // A default-constructed pointer would be null, so the function comes before the sources here.
    property::Computed<std::string (*)(std::string, const int&), Text, Number> described{
        &describe, name, count};
};

Card card;

int main() {
    property::Computed title([](const std::string& s, int k) { return s + std::to_string(k); },
                             card.name, card.count);
    // A computed property serves as a source too: title holds "Ada2", so length is 4.
    property::Computed length([](std::string s) { return s.size(); }, title);
    return static_cast<int>(length) + static_cast<int>(card.title.size());
}
