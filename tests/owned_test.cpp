// Owner-only writes: an Owned property is read by everyone and written only by its owner, over
// every getter-setter of the library, with no storage of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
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
using property::NotifyingGS;
using property::OnInvalid;
using property::Owned;
using property::PrimitiveGS;
using property::Property;
using property::TransformGS;
using property::UpperCaseGS;
using property::ValidatingGS;

// Detectors for the property's writes. Declared here, outside every owner, they ask whether
// code outside the owner may make each write.
template <class P, class V, class = void>
struct CanSet : std::false_type {};
template <class P, class V>
struct CanSet<P, V, std::void_t<decltype(std::declval<P&>().set(std::declval<V>()))>>
    : std::true_type {};

template <class P, class V, class = void>
struct CanTrySet : std::false_type {};
template <class P, class V>
struct CanTrySet<P, V, std::void_t<decltype(std::declval<P&>().trySet(std::declval<V>()))>>
    : std::true_type {};

template <class P, class V, class = void>
struct CanAssign : std::false_type {};
template <class P, class V>
struct CanAssign<P, V, std::void_t<decltype(std::declval<P&>() = std::declval<V>())>>
    : std::true_type {};

template <class P, class V, class = void>
struct CanAddAssign : std::false_type {};
template <class P, class V>
struct CanAddAssign<P, V, std::void_t<decltype(std::declval<P&>() += std::declval<V>())>>
    : std::true_type {};

template <class P, class = void>
struct CanIncrement : std::false_type {};
template <class P>
struct CanIncrement<P, std::void_t<decltype(++std::declval<P&>())>> : std::true_type {};

template <class P, class = void>
struct CanPostDecrement : std::false_type {};
template <class P>
struct CanPostDecrement<P, std::void_t<decltype(std::declval<P&>()--)>> : std::true_type {};

/// Stands in for a JSON value: what `from_json` is handed.
struct Json {
    template <class V>
    V get() const {
        return V{};
    }
};

template <class P, class = void>
struct CanReadJson : std::false_type {};
template <class P>
struct CanReadJson<
    P, std::void_t<decltype(from_json(std::declval<const Json&>(), std::declval<P&>()))>>
    : std::true_type {};

template <class P, class = void>
struct CanGet : std::false_type {};
template <class P>
struct CanGet<P, std::void_t<decltype(std::declval<const P&>().get())>> : std::true_type {};

struct Clamp0To100 {
    constexpr int operator()(int v) const noexcept { return v < 0 ? 0 : v > 100 ? 100 : v; }
};
struct NonNegative {
    constexpr bool operator()(int v) const noexcept { return v >= 0; }
};

/// A class that owns one property of each kind below and writes it in every way there is.
template <class T, class GS>
class Holder {
public:
    Holder() = default;
    explicit Holder(const T& v) : value(v) {}

    Owned<Holder, T, GS> value;

    void setCopy(const T& v) { value.set(v); }
    void setMove(T v) { value.set(std::move(v)); }
    void assign(const T& v) { value = v; }
    void copyFrom(const Holder& other) { value = other.value; }
    void moveFrom(Holder&& other) { value = std::move(other.value); }

    /// Writes from a lambda written in a member function and from a nested class: both are
    /// the owner's code.
    void assignFromLambda(const T& v) {
        [this, &v] { value = v; }();
    }
    struct Nested {
        static void assign(Holder& h, const T& v) { h.value = v; }
    };

    // The same detectors as above, declared inside the owner: here every write is allowed,
    // which shows that the detectors outside see access, not existence.
    template <class P, class V, class = void>
    struct CanSetHere : std::false_type {};
    template <class P, class V>
    struct CanSetHere<P, V, std::void_t<decltype(std::declval<P&>().set(std::declval<V>()))>>
        : std::true_type {};
    template <class P, class V, class = void>
    struct CanAssignHere : std::false_type {};
    template <class P, class V>
    struct CanAssignHere<P, V, std::void_t<decltype(std::declval<P&>() = std::declval<V>())>>
        : std::true_type {};
    static constexpr bool writableHere =
        CanSetHere<Owned<Holder, T, GS>, const T&>::value &&
        CanAssignHere<Owned<Holder, T, GS>, const T&>::value &&
        CanAssignHere<Owned<Holder, T, GS>, const Owned<Holder, T, GS>&>::value;
};

/// One row of the table of getter-setters: the value type, the getter-setter, a value to write
/// and what that value is stored as.
template <class V, class G>
struct Row {
    using T = V;
    using GS = G;
};
struct StringRow : Row<std::string, DefaultGS<std::string>> {
    static T given() { return "ada"; }
    static T stored() { return "ada"; }
};
struct IntRow : Row<int, PrimitiveGS<int>> {
    static T given() { return 7; }
    static T stored() { return 7; }
};
struct UpperRow : Row<std::string, UpperCaseGS<std::string>> {
    static T given() { return "ada"; }
    static T stored() { return "ADA"; }
};
struct ClampRow : Row<int, TransformGS<int, Clamp0To100>> {
    static T given() { return 150; }
    static T stored() { return 100; }
};
struct NotifyingRow : Row<std::string, NotifyingGS<std::string>> {
    static T given() { return "ada"; }
    static T stored() { return "ada"; }
};
struct AtomicRow : Row<int, AtomicGS<int>> {
    static T given() { return 7; }
    static T stored() { return 7; }
};
struct NotifyingAtomicRow : Row<int, NotifyingGS<int, AtomicGS<int>>> {
    static T given() { return 7; }
    static T stored() { return 7; }
};
struct ValidatingRow : Row<int, ValidatingGS<int, NonNegative, OnInvalid::reject>> {
    static T given() { return 7; }
    static T stored() { return 7; }
};

template <class R>
class EveryGetterSetter : public ::testing::Test {};
using Rows = ::testing::Types<StringRow, IntRow, UpperRow, ClampRow, NotifyingRow, AtomicRow,
                              NotifyingAtomicRow, ValidatingRow>;
TYPED_TEST_SUITE(EveryGetterSetter, Rows, );

TYPED_TEST(EveryGetterSetter, OutsidersReadButMakeNoWriteAndPayNoStorage) {
    using T = typename TypeParam::T;
    using P = Owned<Holder<T, typename TypeParam::GS>, T, typename TypeParam::GS>;
    static_assert(sizeof(P) == sizeof(Property<T, typename TypeParam::GS>));
    static_assert(std::is_base_of_v<Property<T, typename TypeParam::GS>, P>);
    static_assert(CanGet<P>::value);
    static_assert(!CanSet<P, const T&>::value && !CanSet<P, T&&>::value);
    static_assert(!CanTrySet<P, const T&>::value && !CanTrySet<P, T&&>::value);
    static_assert(!CanAssign<P, const T&>::value && !CanAssign<P, T&&>::value);
    static_assert(!std::is_copy_assignable_v<P> && !std::is_move_assignable_v<P>);
    static_assert(!CanAddAssign<P, const T&>::value && !CanIncrement<P>::value &&
                  !CanPostDecrement<P>::value && !CanReadJson<P>::value);
    if constexpr (!std::is_class_v<T>) {
        static_assert(!std::is_swappable_v<P>);  // a class value swaps as itself: see below
    }
    static_assert(Holder<T, typename TypeParam::GS>::writableHere);
}

TYPED_TEST(EveryGetterSetter, EveryWriteOfTheOwnerGoesThroughTheGetterSetter) {
    using T = typename TypeParam::T;
    using H = Holder<T, typename TypeParam::GS>;
    const T given = TypeParam::given();
    const T stored = TypeParam::stored();

    EXPECT_EQ(H(given).value.get(), stored) << "constructor";
    H h;
    h.setCopy(given);
    EXPECT_EQ(h.value.get(), stored) << "set(const T&)";
    h = H();
    h.setMove(given);
    EXPECT_EQ(h.value.get(), stored) << "set(T&&)";
    h = H();
    h.assign(given);
    EXPECT_EQ(h.value.get(), stored) << "value assignment";
    h = H();
    h.assignFromLambda(given);
    EXPECT_EQ(h.value.get(), stored) << "a lambda in a member function";
    h = H();
    H::Nested::assign(h, given);
    EXPECT_EQ(h.value.get(), stored) << "a nested class";

    const H source(given);
    H copied;
    copied.copyFrom(source);
    EXPECT_EQ(copied.value.get(), stored) << "copy assignment";
    H moved;
    moved.moveFrom(H(given));
    EXPECT_EQ(moved.value.get(), stored) << "move assignment";

    // The owner's own copies and assignments, made by the compiler, copy the property too.
    const H whole = source;
    EXPECT_EQ(whole.value.get(), stored);
    H assigned;
    assigned = source;
    EXPECT_EQ(assigned.value.get(), stored);
}

/// A model whose level anyone may watch and only the model may change.
class Model {
public:
    Owned<Model, int, NotifyingGS<int>> level;
    Owned<Model, int, ValidatingGS<int, NonNegative, OnInvalid::reject>> count;

    void raise() { level = level + 1; }
    void copyLevelFrom(const Model& other) { level = other.level; }
    bool tryCount(int v) { return count.trySet(v); }
};

TEST(OwnedNotifyingProperty, OutsidersConnectObserversAndAreToldTheOwnersWrites) {
    Model model;
    std::vector<int> told;
    model.level.onWrite([&told](const int& v) { told.push_back(v); });
    model.raise();
    model.raise();
    Model other;
    other.raise();
    model.copyLevelFrom(other);  // copy assignment is a write too
    EXPECT_EQ(told, (std::vector<int>{1, 2, 1}));
}

TEST(OwnedValidatingProperty, TheOwnerTriesValuesThatOutsidersCannot) {
    Model model;
    EXPECT_TRUE(model.tryCount(3));
    EXPECT_FALSE(model.tryCount(-3));
    EXPECT_EQ(model.count, 3);
    using Count = decltype(model.count);
    static_assert(!CanTrySet<Count, int>::value && !CanSet<Count, int>::value);
}

TEST(OwnedProperty, ReadsAsItsValueDoes) {
    Holder<std::string, DefaultGS<std::string>> h(std::string("ada"));
    const std::string& view = h.value;
    EXPECT_EQ(view.size(), 3U);
    EXPECT_EQ(h.value.size(), 3U);
    EXPECT_TRUE(h.value == std::string("ada"));
    EXPECT_TRUE(h.value == "ada");
    EXPECT_TRUE(h.value < std::string("bob"));
    EXPECT_TRUE(h.value == std::string_view("ada"));
    EXPECT_TRUE(std::string_view("ada") == h.value);
    const Holder<std::string, DefaultGS<std::string>> other(std::string("bob"));
    EXPECT_TRUE(h.value == h.value);
    EXPECT_TRUE(h.value != other.value && h.value < other.value);
    EXPECT_TRUE(h.value != Property<std::string>(std::string("bob")));

    const Holder<int, PrimitiveGS<int>> n(7);
    const int copy = n.value;
    EXPECT_EQ(copy + n.value, 14);
    EXPECT_TRUE(n.value == 7);
}

/// A counter: compound assignment and increments are writes its owner alone makes.
class Counter {
public:
    Owned<Counter, int> count;
    Owned<Counter, int, AtomicGS<int>> shared;
    Owned<Counter, int, TransformGS<int, Clamp0To100>> percent;
    Owned<Counter, std::string> text;

    int step() {
        count += 5;
        ++count;
        count *= 2;
        const int before = count--;
        shared += 3;
        // cppcheck-suppress postfixOperator ; the postfix form is the one tested
        shared++;
        percent += 150;
        text += "ab";
        text += 'c';
        return before;
    }
};

TEST(OwnedProperty, TheOwnerUsesCompoundAssignmentAndIncrementsThroughTheGetterSetter) {
    Counter c;
    EXPECT_EQ(c.step(), 12);
    EXPECT_EQ(c.count, 11);
    EXPECT_EQ(c.shared, 4);
    EXPECT_EQ(c.percent, 100);
    EXPECT_EQ(c.text, "abc");
    // Outside, they are refused where the property has them, class types included.
    static_assert(CanAddAssign<Property<int>, int>::value && CanIncrement<Property<int>>::value);
    static_assert(!CanAddAssign<decltype(c.count), int>::value);
    static_assert(!CanIncrement<decltype(c.shared)>::value);
    static_assert(CanAddAssign<Property<std::string>, const char*>::value);
    static_assert(!CanAddAssign<decltype(c.text), const char*>::value);
    static_assert(CanReadJson<Property<int>>::value && !CanReadJson<decltype(c.count)>::value);
}

TEST(OwnedProperty, HashesAsItsValue) {
    const Holder<std::string, DefaultGS<std::string>> h(std::string("ada"));
    EXPECT_EQ(std::hash<decltype(h.value)>{}(h.value), std::hash<std::string>{}("ada"));
    struct Unhashable {};
    static_assert(!std::is_default_constructible_v<std::hash<Owned<Model, Unhashable>>>);
}

// What owner-only writes do not close, so that the documentation's warning stays true: a
// class-type property is its value, whose own operations and references are public.
static_assert(std::is_convertible_v<Owned<Model, std::string>&, std::string&>);
static_assert(std::is_swappable_v<Owned<Model, std::string>>);  // std::string's own swap
// A primitive property has no such way in.
static_assert(!std::is_convertible_v<Owned<Model, int>&, int&>);

}  // namespace
