// nlohmann::json, from its Debian package: properties write to JSON and read from it as their
// values do, through argument-dependent lookup of property.hpp's to_json and from_json, with no
// include of the library's beyond the properties' own.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"

namespace {

using nlohmann::json;
using property::NotifyingGS;
using property::Property;
using property::UpperCaseGS;

enum class Level { low, high };

struct Person {
    Property<std::string, UpperCaseGS<std::string>> name;
    Property<int> age;
    Property<Level> level;
    Property<std::vector<int>> scores;
    Property<int, NotifyingGS<int>> visits;
};

/// A class with its own JSON conversion, found by lookup in its namespace.
struct Point {
    int x = 0;
    int y = 0;
};
void to_json(json& j, const Point& p) {
    j = json{{"x", p.x}, {"y", p.y}};
}
void from_json(const json& j, Point& p) {
    p.x = j.at("x").get<int>();
    p.y = j.at("y").get<int>();
}
bool operator==(const Point& a, const Point& b) {
    return a.x == b.x && a.y == b.y;
}

/// A class nlohmann::json knows nothing of.
struct Opaque {};

// A property converts exactly where its value does.
static_assert(std::is_constructible_v<json, const Property<int>&>);
static_assert(std::is_constructible_v<json, const Property<Point>&>);
static_assert(!std::is_constructible_v<json, const Property<Opaque>&>);
static_assert(!std::is_constructible_v<json, const Property<Opaque>&> ==
              !std::is_constructible_v<json, const Opaque&>);

TEST(Json, EveryPropertyWritesAsItsValue) {
    Person person;
    person.name = std::string("Ada");
    person.age = 36;
    person.level = Level::high;
    person.scores = std::vector<int>{3, 1, 2};
    person.visits = 7;

    json j;
    j["name"] = person.name;
    j["age"] = person.age;
    j["level"] = person.level;
    j["scores"] = person.scores;
    const auto& visits = person.visits;  // reading only: a const notifying property
    j["visits"] = visits;

    EXPECT_EQ(j, (json{{"name", "ADA"},
                       {"age", 36},
                       {"level", Level::high},
                       {"scores", {3, 1, 2}},
                       {"visits", 7}}));
    EXPECT_EQ(json(Property<Point>(Point{1, 2})), json(Point{1, 2}));
    EXPECT_EQ((json{{"a", person.age}, {"b", person.name}}).dump(), R"({"a":36,"b":"ADA"})");
}

TEST(Json, ValueAssignmentFromJsonGoesThroughTheGetterSetter) {
    const json j =
        json::parse(R"({"name": "grace", "age": 45, "level": 0, "scores": [4, 5], "visits": 3,
        "at": {"x": 1, "y": 2}})");
    Person person;
    int announced = 0;
    person.visits.onChange([&announced](const int& v) { announced = v; });

    person.name = j.at("name");
    person.age = j.at("age");
    person.level = j.at("level");
    person.scores = j.at("scores");
    person.visits = j.at("visits");
    Property<Point> at;
    at = j.at("at");

    EXPECT_EQ(person.name, "GRACE");  // stored by UpperCaseGS::set
    EXPECT_EQ(person.age, 45);
    EXPECT_EQ(person.level, Level::low);
    EXPECT_EQ(person.scores, (std::vector<int>{4, 5}));
    EXPECT_EQ(announced, 3);  // observers are told of a value read from JSON
    EXPECT_EQ(at, (Point{1, 2}));
}

TEST(Json, GetAndGetToMakeOrFillAProperty) {
    const json j = {{"name", "alan"}, {"age", 41}};
    const auto name = j.at("name").get<Property<std::string, UpperCaseGS<std::string>>>();
    const auto age = j.at("age").get<Property<int>>();
    EXPECT_EQ(name, "ALAN");
    EXPECT_EQ(age, 41);
    EXPECT_EQ(j.at("age").get<int>(), 41);

    Property<int, NotifyingGS<int>> filled;
    int calls = 0;
    filled.onChange([&calls](const int&) { ++calls; });
    j.at("age").get_to(filled);
    EXPECT_EQ(filled, 41);
    EXPECT_EQ(calls, 1);
}

TEST(Json, AValueOfTheWrongKindThrowsAndLeavesThePropertyUnchanged) {
    Property<int> age(3);
    EXPECT_THROW(age = json("three"), json::type_error);
    EXPECT_EQ(age, 3);
}

}  // namespace
