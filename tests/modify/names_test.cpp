// The name `modify`, its noexcept and who may call it: it hides a value member of the same name,
// cannot throw where the edit cannot and the getter-setter edits in place, and on an Owned
// property only the owner edits in place.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "support/modify.hpp"

namespace {

using property::DefaultGS;
using property::NotifyingGS;
using property::Owned;
using property::Property;
using property::TransformGS;
using property::UpperCaseGS;
using test_support::Exclaim;
using test_support::Text;

/// A value type with a member of its own named `modify`.
struct Counter {
    int n = 0;
    int modify(int by) { return n += by; }
};

TEST(ModifyName, HidesAValueMemberOfTheSameNameWhichValueReaches) {
    Property<Counter> p;
    p.modify([](Counter& c) { c.n = 2; });
    EXPECT_EQ(property::value(p).modify(3), 5);
}

struct ClearText {
    void operator()(Text& s) const noexcept { s.clear(); }
};
struct AppendBang {
    void operator()(Text& s) const { s += "!"; }
};
template <class GS, class F>
inline constexpr bool nothrow_modify_v =
    noexcept(std::declval<Property<Text, GS>&>().modify(std::declval<F&>()));
static_assert(nothrow_modify_v<DefaultGS<Text>, ClearText> &&
                  nothrow_modify_v<UpperCaseGS<Text>, ClearText>,
              "an in-place edit that cannot throw cannot throw through DefaultGS or UpperCaseGS");
static_assert(!nothrow_modify_v<DefaultGS<Text>, AppendBang>,
              "an edit that may throw may throw through the property");
static_assert(!nothrow_modify_v<TransformGS<Text, Exclaim>, ClearText>,
              "a stack that edits a copy may fail to allocate it");

template <class P, class F, class = void>
struct CanModify : std::false_type {};
template <class P, class F>
struct CanModify<P, F, std::void_t<decltype(std::declval<P&>().modify(std::declval<F>()))>>
    : std::true_type {};

class Playlist {
public:
    Owned<Playlist, std::vector<std::string>, NotifyingGS<std::vector<std::string>>> tracks;
    void add(const std::string& title) {
        tracks.modify([&title](std::vector<std::string>& v) { v.push_back(title); });
    }
};
using TrackEdit = void (*)(std::vector<std::string>&);
static_assert(!CanModify<decltype(Playlist::tracks), TrackEdit>::value,
              "only the owner edits an Owned property in place");
static_assert(CanModify<Property<std::vector<std::string>>, TrackEdit>::value,
              "the detector sees modify where it is accessible");

TEST(ModifyOwned, TheOwnerEditsInPlaceAndObserversHearOnce) {
    Playlist list;
    int told = 0;
    list.tracks.onWrite([&told](const std::vector<std::string>& /*v*/) { ++told; });
    list.add("Blue in Green");
    EXPECT_EQ(list.tracks, (std::vector<std::string>{"Blue in Green"}));
    EXPECT_EQ(told, 1);
}

}  // namespace
