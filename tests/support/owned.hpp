#pragma once

// What the tests of owner-only writes share: detectors of each write, declared outside every
// owner; a class that owns one property and writes it in every way there is; a table row of
// getter-setters; and the cases every row runs (a type-parameterised suite, instantiated over
// string and over int properties): outsiders read but make no write and pay no storage, and every
// write of the owner goes through the getter-setter.

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "property/owned.hpp"
#include "property/property.hpp"
#include "support/validating.hpp"

namespace test_support {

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

/// A class that owns one property of each kind below and writes it in every way there is.
template <class T, class GS>
class Holder {
public:
    Holder() = default;
    explicit Holder(const T& v) : value(v) {}

    property::Owned<Holder, T, GS> value;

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
        CanSetHere<property::Owned<Holder, T, GS>, const T&>::value &&
        CanAssignHere<property::Owned<Holder, T, GS>, const T&>::value &&
        CanAssignHere<property::Owned<Holder, T, GS>, const property::Owned<Holder, T, GS>&>::value;
};

/// One row of the table of getter-setters: the value type, the getter-setter, a value to write
/// and what that value is stored as.
template <class V, class G>
struct OwnedRow {
    using T = V;
    using GS = G;
};
template <class R>
class EveryGetterSetter : public ::testing::Test {};
TYPED_TEST_SUITE_P(EveryGetterSetter);

TYPED_TEST_P(EveryGetterSetter, OutsidersReadButMakeNoWriteAndPayNoStorage) {
    using T = typename TypeParam::T;
    using P = property::Owned<Holder<T, typename TypeParam::GS>, T, typename TypeParam::GS>;
    static_assert(sizeof(P) == sizeof(property::Property<T, typename TypeParam::GS>));
    static_assert(std::is_base_of_v<property::Property<T, typename TypeParam::GS>, P>);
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

TYPED_TEST_P(EveryGetterSetter, EveryWriteOfTheOwnerGoesThroughTheGetterSetter) {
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

REGISTER_TYPED_TEST_SUITE_P(EveryGetterSetter, OutsidersReadButMakeNoWriteAndPayNoStorage,
                            EveryWriteOfTheOwnerGoesThroughTheGetterSetter);

}  // namespace test_support
