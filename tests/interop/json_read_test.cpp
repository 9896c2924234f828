// nlohmann::json, from its Debian package: properties read from JSON as their values do, through
// argument-dependent lookup of property.hpp's from_json, and the value read is stored through
// the getter-setter and announced like any other write.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support/json.hpp"

namespace {

using nlohmann::json;
using property::NotifyingGS;
using property::Property;
using property::UpperCaseGS;
using test_support::json_types::Level;
using test_support::json_types::Person;
using test_support::json_types::Point;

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
