#pragma once

// What the tests of value assignment's failures share: a table row (a kind of value whose copies
// or allocations fail on demand, a getter-setter, whether it announces, what it stores), a value
// whose copies fail on demand, and the case every row runs (a type-parameterised suite,
// instantiated over values whose copy constructor throws and over strings whose allocations fail).
// Value assignment of a class-type property either completes (stored, announced, a copy of the
// stored value returned) or fails having stored and announced nothing.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "property/property.hpp"

namespace test_support {

constexpr const char* oldText = "the old value, long enough to be allocated";
constexpr const char* newText = "the new value, long enough to be allocated";

/// One row: the value kind, the getter-setter, whether it announces (to an observer of every
/// write and to one of changes), and what it stores for `newText`. A kind `K` has `K::Value`,
/// `K::make(text)`, `K::text(value)` and `K::fail(on)`, which makes copies (or allocations) fail.
template <class K, class GS, bool Notifies, const char* const* Stored>
struct Case {
    using Kind = K;
    using Prop = property::Property<typename K::Value, GS>;
    static constexpr bool notifies = Notifies;
    static std::string stored() { return *Stored; }
};

struct CopyFailed : std::runtime_error {
    CopyFailed() : std::runtime_error("copy failed") {}
};

/// A value whose copy constructor throws while `failCopies` is set; its assignments never do.
struct Fragile {
    static inline bool failCopies = false;

    Fragile() = default;
    explicit Fragile(std::string t) : text(std::move(t)) {}
    Fragile(const Fragile& other) : text(other.text) {
        if (failCopies) {
            throw CopyFailed();
        }
    }
    Fragile(Fragile&&) noexcept = default;
    Fragile& operator=(const Fragile&) = default;
    Fragile& operator=(Fragile&&) noexcept = default;
    ~Fragile() = default;

    friend bool operator==(const Fragile& a, const Fragile& b) { return a.text == b.text; }

    std::string text;
};

/// Makes a new value (never a copy of the one given) with "!" appended.
struct ExclaimFragile {
    Fragile operator()(const Fragile& v) const { return Fragile(v.text + "!"); }
};

/// Accepts every value with some text.
struct NotEmpty {
    bool operator()(const Fragile& v) const { return !v.text.empty(); }
};

/// Fragile values: copies fail on demand.
struct FragileCopies {
    using Value = Fragile;
    static Value make(const char* text) { return Fragile(text); }
    static std::string text(const Value& v) { return v.text; }
    static void fail(bool on) { Fragile::failCopies = on; }
};

constexpr const char* asGiven = newText;
constexpr const char* exclaimedText = "the new value, long enough to be allocated!";

template <class C>
class ValueAssignment : public ::testing::Test {};
TYPED_TEST_SUITE_P(ValueAssignment);

TYPED_TEST_P(ValueAssignment, StoresAndAnnouncesNothingWhenTheCopyItReturnsFails) {
    using C = TypeParam;
    using K = typename C::Kind;
    typename C::Prop p(K::make(oldText));
    int told = 0;
    if constexpr (C::notifies) {
        p.onWrite([&told](const typename K::Value& /*v*/) { ++told; });
        p.onChange([&told](const typename K::Value& /*v*/) { ++told; });
    }
    const std::string before = K::text(p);

    for (const bool moved : {false, true}) {
        typename K::Value v = K::make(newText);
        K::fail(true);
        if (moved) {
            EXPECT_ANY_THROW(p = std::move(v));
        } else {
            EXPECT_ANY_THROW(p = v);
        }
        K::fail(false);
        EXPECT_EQ(K::text(p), before) << (moved ? "moved" : "copied");
        EXPECT_EQ(told, 0) << (moved ? "moved" : "copied");
    }

    const typename K::Value result = (p = K::make(newText));
    EXPECT_EQ(K::text(result), C::stored());
    EXPECT_EQ(K::text(p), C::stored());
    EXPECT_EQ(told, C::notifies ? 2 : 0);
}

REGISTER_TYPED_TEST_SUITE_P(ValueAssignment, StoresAndAnnouncesNothingWhenTheCopyItReturnsFails);

}  // namespace test_support
