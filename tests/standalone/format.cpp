// <property/format.hpp> alone: formatting a property with std::format where it exists.

#include <property/format.hpp>

int main() {
    const property::Property<int> count(7);
#if defined(__cpp_lib_format)
    return std::format("{:03}", count) == "007" ? 0 : 1;
#else
    return count == 7 ? 0 : 1;
#endif
}
