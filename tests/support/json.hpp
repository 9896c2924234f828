#pragma once

// The types the JSON tests convert: properties of every kind in one struct, a class with its own
// JSON conversion (found by lookup in its namespace) and one that nlohmann::json knows nothing of.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"

namespace test_support::json_types {

enum class Level { low, high };

struct Person {
    property::Property<std::string, property::UpperCaseGS<std::string>> name;
    property::Property<int> age;
    property::Property<Level> level;
    property::Property<std::vector<int>> scores;
    property::Property<int, property::NotifyingGS<int>> visits;
};

struct Point {
    int x = 0;
    int y = 0;
};
inline void to_json(nlohmann::json& j, const Point& p) {
    j = nlohmann::json{{"x", p.x}, {"y", p.y}};
}
inline void from_json(const nlohmann::json& j, Point& p) {
    p.x = j.at("x").get<int>();
    p.y = j.at("y").get<int>();
}
inline bool operator==(const Point& a, const Point& b) {
    return a.x == b.x && a.y == b.y;
}

struct Opaque {};

}  // namespace test_support::json_types
