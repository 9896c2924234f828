// <property/hash.hpp> alone: a property hashes as its value.

#include <property/hash.hpp>

struct Id {
    int value = 0;
};

template <>
struct std::hash<Id> {
    std::size_t operator()(const Id& id) const noexcept {
        return static_cast<std::size_t>(id.value);
    }
};

int main() {
    const property::Property<Id> id(Id{7});
    return std::hash<property::Property<Id>>{}(id) == 7 ? 0 : 1;
}
