// expect: F is a pointer, which default-constructed is null
#include <string>

#include <property/computed.hpp>
#include <property/notifying_gs.hpp>

using Text = property::Property<std::string, property::NotifyingGS<std::string>>;
using Number = property::Property<int, property::NotifyingGS<int>>;

std::string describe(const std::string& name, int count) {
    return name + std::to_string(count);
}

struct Card {
    Text name{"Ada"};
    Number count{2};
    // Would call a null pointer: the function must be given, title{&describe, name, count}.
    property::Computed<std::string (*)(const std::string&, int), Text, Number> title{name, count};
};

Card card;
