// <property/property.hpp> alone: primitive and class-type properties, and hashing (of
// arithmetic and enumeration values too, whose std::hash comes with the header).

#include <property/property.hpp>

// Has no hash specialization of its own: the standard library's std::hash covers enumerations.
enum class Colour { red, green };

struct Point {
    int x = 0;
    int y = 0;
};

// Must be declared before the property's hash is first used with Point, which relies on it.
template <>
struct std::hash<Point> {
    std::size_t operator()(const Point& p) const noexcept {
        return static_cast<std::size_t>(p.x) * 31 + static_cast<std::size_t>(p.y);
    }
};

int main() {
    property::Property<int> count(1);
    count.set(count.get() + 1);
    count = count + 3;
    const int copy = count;
    const property::Property<double> half(0.5);
    property::Property<Point> point(Point{1, 2});
    // Edits the member through the property, taking x from 1 to 3, so the hash below is 3 * 31 + 2
    // = 95.
    point.x += 2;
    const std::size_t hash = std::hash<property::Property<Point>>{}(point);
    const bool primitives =
        std::hash<property::Property<int>>{}(count) == std::hash<int>{}(5) &&
        std::hash<property::Property<double>>{}(half) == std::hash<double>{}(0.5) &&
        std::hash<property::Property<Colour>>{}(property::Property<Colour>(Colour::green)) ==
            std::hash<Colour>{}(Colour::green);
    // The exit status is the result: 0 only when every check holds.
    return copy == 5 && half < 1.0 && point.get().x == 3 && hash == 3 * 31 + 2 && primitives ? 0
                                                                                             : 1;
}
