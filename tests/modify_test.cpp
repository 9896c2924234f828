// In-place edits: `p.modify(fn)` hands `fn` the value to change, then runs the getter-setter once
// on the result (transform, validation, notification). Where a getter-setter of the stack needs
// the old value, a `fn` that throws, a refused result or a failed allocation leaves the old value;
// over the getter-setters that edit in place (DefaultGS, UpperCaseGS and a NotifyingGS over
// them), what `fn` left stays, which for `append` and `push_back` is the old value.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/owned.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"

namespace {

using property::AtomicGS;
using property::DefaultGS;
using property::InvalidValue;
using property::NotifyingGS;
using property::OnInvalid;
using property::Owned;
using property::Property;
using property::TransformGS;
using property::UpperCaseGS;
using property::ValidatingGS;

/// Counts the allocations made through `Failing`; when armed, the one whose index is `failAt`
/// throws std::bad_alloc.
struct Injector {
    long failAt = -1;  // -1: disarmed
    long seen = 0;
    bool failed = false;

    void arm(long at) {
        failAt = at;
        seen = 0;
        failed = false;
    }
    void disarm() { failAt = -1; }
};
Injector injector;

/// An allocator that fails when `injector` says so.
template <class V>
struct Failing {
    using value_type = V;
    Failing() = default;
    template <class U>
    explicit Failing(const Failing<U>& /*other*/) noexcept {}
    V* allocate(std::size_t n) {
        if (injector.failAt >= 0 && injector.seen++ == injector.failAt) {
            injector.failed = true;
            throw std::bad_alloc();
        }
        return std::allocator<V>().allocate(n);
    }
    void deallocate(V* p, std::size_t n) noexcept { std::allocator<V>().deallocate(p, n); }
    friend bool operator==(const Failing& /*a*/, const Failing& /*b*/) noexcept { return true; }
    friend bool operator!=(const Failing& /*a*/, const Failing& /*b*/) noexcept { return false; }
};

using Text = std::basic_string<char, std::char_traits<char>, Failing<char>>;
using Numbers = std::vector<int, Failing<int>>;

/// Longer than any short-string buffer, so that copying it allocates.
const Text start("a text of twenty-six bytes");

/// Ends every value with '!'.
struct Exclaim {
    Text operator()(Text s) const {
        if (s.empty() || s.back() != '!') {
            s += '!';
        }
        return s;
    }
};
struct AtMost100 {
    bool operator()(const Text& s) const noexcept { return s.size() <= 100; }
};

Text upper(Text s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

/// The edit every row makes, and one that fails after it has changed the value.
void addX(Text& s) {
    s += "-x";
}
[[noreturn]] void addXThenThrow(Text& s) {
    s += "-x";
    throw std::runtime_error("edit failed");
}

template <class GS>
inline constexpr bool notifies_v = false;
template <class Base>
inline constexpr bool notifies_v<NotifyingGS<Text, Base>> = true;
template <class C, OnInvalid On, class Base>
inline constexpr bool notifies_v<ValidatingGS<Text, C, On, Base>> = notifies_v<Base>;
template <class F, class Base>
inline constexpr bool notifies_v<TransformGS<Text, F, Base>> = notifies_v<Base>;

/// One row of the table of stacks: the getter-setter, what the start value and `addX`'s result
/// are stored as, and whether a `fn` that throws leaves the old value (`strong`) or what it left.
template <class G, bool Strong, Text (*Stored)(Text) = nullptr>
struct Row {
    using GS = G;
    static constexpr bool strong = Strong;
    static Text stored(Text s) { return Stored == nullptr ? s : Stored(std::move(s)); }
};

Text exclaimed(Text s) {
    return Exclaim{}(std::move(s));
}

using Stacks = ::testing::Types<
    Row<DefaultGS<Text>, false>, Row<UpperCaseGS<Text>, false, upper>,
    Row<TransformGS<Text, Exclaim>, true, exclaimed>,
    Row<ValidatingGS<Text, AtMost100, OnInvalid::reject>, true>,
    Row<ValidatingGS<Text, AtMost100, OnInvalid::throwError>, true>, Row<NotifyingGS<Text>, false>,
    Row<NotifyingGS<Text, UpperCaseGS<Text>>, false, upper>,
    Row<TransformGS<Text, Exclaim, NotifyingGS<Text>>, true, exclaimed>,
    Row<ValidatingGS<Text, AtMost100, OnInvalid::reject, NotifyingGS<Text>>, true>>;

/// A property of a row's stack starting at `start`, and what its observers were told.
template <class R>
class Modify : public ::testing::Test {
protected:
    Property<Text, typename R::GS> p{start};
    // Recorded with the standard allocator, so that recording never fails.
    std::vector<std::string> told;
    std::vector<std::string> changes;

    void SetUp() override {
        if constexpr (notifies_v<typename R::GS>) {
            p.onWrite([this](const Text& v) { told.emplace_back(v.data(), v.size()); });
            p.onChange([this](const Text& v) { changes.emplace_back(v.data(), v.size()); });
        }
    }
    /// What the observers were told, when the stack notifies: `expected`, else nothing.
    std::vector<std::string> heard(const Text& expected) const {
        if (notifies_v<typename R::GS>) {
            return {std::string(expected.data(), expected.size())};
        }
        return {};
    }
    const Text& stored() const { return property::value(p); }
};
TYPED_TEST_SUITE(Modify, Stacks, );

TYPED_TEST(Modify, RunsTheGetterSetterOnceOnTheEditedValue) {
    const Text edited = TypeParam::stored(TypeParam::stored(start) + "-x");
    this->p.modify(addX);
    EXPECT_EQ(this->stored(), edited);
    EXPECT_EQ(this->told, this->heard(edited));
    EXPECT_EQ(this->changes, this->heard(edited));
}

TYPED_TEST(Modify, AnEditThatChangesNothingIsAnnouncedToWriteObserversOnly) {
    const Text before = this->stored();
    this->p.modify([](Text& /*s*/) {});
    EXPECT_EQ(this->stored(), before);
    EXPECT_EQ(this->told, this->heard(before));
    EXPECT_TRUE(this->changes.empty());
}

TYPED_TEST(Modify, AnEditThatThrowsLeavesTheOldValueWhereTheStackNeedsIt) {
    const Text before = this->stored();
    EXPECT_THROW(this->p.modify(addXThenThrow), std::runtime_error);
    // Without a copy, what the edit left stays, in the form the getter-setter stores.
    EXPECT_EQ(this->stored(), TypeParam::strong ? before : TypeParam::stored(before + "-x"));
    EXPECT_TRUE(this->told.empty());
    EXPECT_TRUE(this->changes.empty());
}

TYPED_TEST(Modify, AFailedAllocationLeavesTheOldValueAndAnnouncesNothing) {
    const Text before = this->stored();
    const Text edited = TypeParam::stored(before + Text(64, 'y'));
    for (long at = 0;; ++at) {
        injector.arm(at);
        try {
            this->p.modify([](Text& s) { s.append(64, 'y'); });
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(injector.failed);
        }
        injector.disarm();
        if (!injector.failed) {
            EXPECT_EQ(this->stored(), edited) << "after " << at << " allocations";
            EXPECT_EQ(this->told, this->heard(edited));
            break;
        }
        ASSERT_EQ(this->stored(), before) << "allocation " << at << " failed";
        ASSERT_TRUE(this->told.empty());
        ASSERT_TRUE(this->changes.empty());
    }
}

// --- Refused results ------------------------------------------------------------------------

TEST(ModifyValidated, ARejectedEditKeepsTheOldValueAndAnnouncesNothing) {
    Property<Text, ValidatingGS<Text, AtMost100, OnInvalid::reject, NotifyingGS<Text>>> p(start);
    int told = 0;
    p.onWrite([&told](const Text& /*v*/) { ++told; });
    p.modify([](Text& s) { s.append(80, 'z'); });
    EXPECT_EQ(property::value(p), start);
    EXPECT_EQ(told, 0);
}

TEST(ModifyValidated, AnEditThatFailsTheCheckThrowsWithTheEditedValueAndKeepsTheOldOne) {
    Property<Text, ValidatingGS<Text, AtMost100, OnInvalid::throwError>> p(start);
    try {
        p.modify([](Text& s) { s.append(80, 'z'); });
        ADD_FAILURE() << "the edit passed the check";
    } catch (const InvalidValue<Text>& e) {
        EXPECT_EQ(e.value(), start + Text(80, 'z'));
    }
    EXPECT_EQ(property::value(p), start);
}

// --- Collections and fields -----------------------------------------------------------------

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& o) const noexcept { return x == o.x && y == o.y; }
};

TEST(ModifyCollection, APushToAFullVectorThatCannotAllocateLeavesItAsItWas) {
    Property<Numbers, NotifyingGS<Numbers>> p(Numbers(1000, 7));  // capacity 1000: a push grows
    int told = 0;
    p.onWrite([&told](const Numbers& /*v*/) { ++told; });
    injector.arm(0);
    EXPECT_THROW(p.modify([](Numbers& v) { v.push_back(8); }), std::bad_alloc);
    injector.disarm();
    EXPECT_EQ(p.size(), 1000U);
    EXPECT_EQ(told, 0);
    p.modify([](Numbers& v) { v.push_back(8); });
    EXPECT_EQ(p.size(), 1001U);
    EXPECT_EQ(p.back(), 8);
    EXPECT_EQ(told, 1);
}

constexpr int movedX() {
    Property<Point> p(Point{1, 2});
    p.modify([](Point& v) { v.x = 7; });
    return p.x;
}
static_assert(movedX() == 7, "an in-place edit of a literal type is a constant expression");

TEST(ModifyCollection, AFieldOfAStructIsChangedAndAnnouncedOnce) {
    Property<Point, NotifyingGS<Point>> p(Point{1, 2});
    std::vector<Point> told;
    p.onChange([&told](const Point& v) { told.push_back(v); });
    p.modify([](Point& v) { v.y = 5; });
    EXPECT_EQ(told, (std::vector<Point>{{1, 5}}));
}

TEST(ModifyCollection, AnObserverMayEditThePropertyAgainAndEveryValueIsAnnouncedInOrder) {
    Property<std::vector<int>, NotifyingGS<std::vector<int>>> p;
    std::vector<std::size_t> sizes;
    p.onWrite([&](const std::vector<int>& v) {
        sizes.push_back(v.size());
        if (v.size() < 3) {
            p.modify([](std::vector<int>& w) { w.push_back(0); });
        }
    });
    p.modify([](std::vector<int>& v) { v.push_back(0); });
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 3}));
}

// --- Primitive types ------------------------------------------------------------------------

struct NonNegative {
    constexpr bool operator()(int v) const noexcept { return v >= 0; }
};

TEST(ModifyPrimitive, EditsACopyThenWritesItThroughTheGetterSetter) {
    Property<int, NotifyingGS<int>> notifying(3);
    std::vector<int> told;
    notifying.onWrite([&told](const int& v) { told.push_back(v); });
    notifying.modify([](int& v) { v *= 4; });
    EXPECT_EQ(notifying, 12);
    EXPECT_EQ(told, std::vector<int>{12});

    Property<int, ValidatingGS<int, NonNegative, OnInvalid::reject>> validated(3);
    validated.modify([](int& v) { v -= 10; });
    EXPECT_EQ(validated, 3);

    Property<int, AtomicGS<int>> atomic(3);
    atomic.modify([](int& v) { v += 1; });
    EXPECT_EQ(atomic, 4);

    Property<int> plain(3);
    EXPECT_THROW(plain.modify([](int& v) {
        v = 9;
        throw std::runtime_error("edit failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(plain, 3);  // the edit was made on a copy
}

// --- Names, noexcept and owner-only edits ---------------------------------------------------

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
