#pragma once

// What the tests of in-place edits share: a string and a vector whose allocations fail on
// demand, the getter-setters' helpers, and the cases every getter-setter stack runs (a
// type-parameterised suite, instantiated over the plain stacks and over the notifying ones).
//
// `p.modify(fn)` hands `fn` the value to change, then runs the getter-setter once on the result
// (transform, validation, notification). Where a getter-setter of the stack needs the old value,
// a `fn` that throws, a refused result or a failed allocation leaves the old value; over the
// getter-setters that edit in place (DefaultGS, UpperCaseGS and a NotifyingGS over them), what
// `fn` left stays, which for `append` and `push_back` is the old value.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"

namespace test_support {

/// Counts the allocations made through `Failing`; when armed, the one whose index is `failAt`
/// throws std::bad_alloc.
struct AllocatorFaults {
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
inline AllocatorFaults allocatorFaults;

/// An allocator that fails when `allocatorFaults` says so.
template <class V>
struct Failing {
    using value_type = V;
    Failing() = default;
    template <class U>
    explicit Failing(const Failing<U>& /*other*/) noexcept {}
    V* allocate(std::size_t n) {
        if (allocatorFaults.failAt >= 0 && allocatorFaults.seen++ == allocatorFaults.failAt) {
            allocatorFaults.failed = true;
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
inline const Text start("a text of twenty-six bytes");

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

inline Text upper(Text s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

inline Text exclaimed(Text s) {
    return Exclaim{}(std::move(s));
}

/// The edit every row makes, and one that fails after it has changed the value.
inline void addX(Text& s) {
    s += "-x";
}
[[noreturn]] inline void addXThenThrow(Text& s) {
    s += "-x";
    throw std::runtime_error("edit failed");
}

template <class GS>
inline constexpr bool notifies_v = false;
template <class Base>
inline constexpr bool notifies_v<property::NotifyingGS<Text, Base>> = true;
template <class C, property::OnInvalid On, class Base>
inline constexpr bool notifies_v<property::ValidatingGS<Text, C, On, Base>> = notifies_v<Base>;
template <class F, class Base>
inline constexpr bool notifies_v<property::TransformGS<Text, F, Base>> = notifies_v<Base>;

/// One row of a table of stacks: the getter-setter, what the start value and `addX`'s result
/// are stored as, and whether a `fn` that throws leaves the old value (`strong`) or what it left.
template <class G, bool Strong, Text (*Stored)(Text) = nullptr>
struct Row {
    using GS = G;
    static constexpr bool strong = Strong;
    static Text stored(Text s) { return Stored == nullptr ? s : Stored(std::move(s)); }
};

/// A property of a row's stack starting at `start`, and what its observers were told.
template <class R>
class Modify : public ::testing::Test {
protected:
    property::Property<Text, typename R::GS> p{start};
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
TYPED_TEST_SUITE_P(Modify);

TYPED_TEST_P(Modify, RunsTheGetterSetterOnceOnTheEditedValue) {
    const Text edited = TypeParam::stored(TypeParam::stored(start) + "-x");
    this->p.modify(addX);
    EXPECT_EQ(this->stored(), edited);
    EXPECT_EQ(this->told, this->heard(edited));
    EXPECT_EQ(this->changes, this->heard(edited));
}

TYPED_TEST_P(Modify, AnEditThatChangesNothingIsAnnouncedToWriteObserversOnly) {
    const Text before = this->stored();
    this->p.modify([](Text& /*s*/) {});
    EXPECT_EQ(this->stored(), before);
    EXPECT_EQ(this->told, this->heard(before));
    EXPECT_TRUE(this->changes.empty());
}

TYPED_TEST_P(Modify, AnEditThatThrowsLeavesTheOldValueWhereTheStackNeedsIt) {
    const Text before = this->stored();
    EXPECT_THROW(this->p.modify(addXThenThrow), std::runtime_error);
    // Without a copy, what the edit left stays, in the form the getter-setter stores.
    EXPECT_EQ(this->stored(), TypeParam::strong ? before : TypeParam::stored(before + "-x"));
    EXPECT_TRUE(this->told.empty());
    EXPECT_TRUE(this->changes.empty());
}

TYPED_TEST_P(Modify, AFailedAllocationLeavesTheOldValueAndAnnouncesNothing) {
    const Text before = this->stored();
    const Text edited = TypeParam::stored(before + Text(64, 'y'));
    for (long at = 0;; ++at) {
        allocatorFaults.arm(at);
        try {
            this->p.modify([](Text& s) { s.append(64, 'y'); });
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(allocatorFaults.failed);
        }
        allocatorFaults.disarm();
        if (!allocatorFaults.failed) {
            EXPECT_EQ(this->stored(), edited) << "after " << at << " allocations";
            EXPECT_EQ(this->told, this->heard(edited));
            break;
        }
        ASSERT_EQ(this->stored(), before) << "allocation " << at << " failed";
        ASSERT_TRUE(this->told.empty());
        ASSERT_TRUE(this->changes.empty());
    }
}

REGISTER_TYPED_TEST_SUITE_P(Modify, RunsTheGetterSetterOnceOnTheEditedValue,
                            AnEditThatChangesNothingIsAnnouncedToWriteObserversOnly,
                            AnEditThatThrowsLeavesTheOldValueWhereTheStackNeedsIt,
                            AFailedAllocationLeavesTheOldValueAndAnnouncesNothing);

}  // namespace test_support
