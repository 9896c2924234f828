// <property/all.hpp> alone: the whole library.

#include <property/all.hpp>

int main() {
    property::Property<std::string, property::UpperCaseGS<std::string>> name(std::string("a"));
    property::Property<int, property::NotifyingGS<int, property::AtomicGS<int>>> count;
    property::Property<property::Box<int>> boxed(property::Box<int>(1));
    count = PROPERTY_VERSION_MAJOR;
    // The constructor already upper-cased "a" to "A"; count and the box are compared with plain
    // ints, without calling get.
    return name == "A" && count == PROPERTY_VERSION_MAJOR && boxed == 1 ? 0 : 1;
}
