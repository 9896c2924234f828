// nlohmann::json, from its Debian package: properties write to JSON as their values do, through
// argument-dependent lookup of property.hpp's to_json, with no include of the library's beyond
// the properties' own.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "property/property.hpp"
#include "support/json.hpp"

namespace {

using nlohmann::json;
using property::Property;
using test_support::json_types::Level;
using test_support::json_types::Opaque;
using test_support::json_types::Person;
using test_support::json_types::Point;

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

}  // namespace
