// <property/fmt.hpp> alone: formatting a property with {fmt}.

#include <property/fmt.hpp>

int main() {
    const property::Property<int> count(7);
    return fmt::format("{:03}", count) == "007" ? 0 : 1;
}
