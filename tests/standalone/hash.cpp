// <property/hash.hpp> alone: a property hashes as its value, a class or a primitive one.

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
    const property::Property<unsigned> count(7U);
    return std::hash<property::Property<Id>>{}(id) == 7 &&
                   std::hash<property::Property<unsigned>>{}(count) == std::hash<unsigned>{}(7U)
               ? 0
               : 1;
}
