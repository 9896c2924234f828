// Value assignment of a class-type property either completes (stored, announced, a copy of the
// stored value returned) or fails having stored and announced nothing.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "property/validating_gs.hpp"

namespace {

using property::DefaultGS;
using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::TransformGS;
using property::UpperCaseGS;
using property::ValidatingGS;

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
struct Exclaim {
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

/// Every allocation made through it throws while `failAllocations` is set.
inline bool failAllocations = false;

template <class V>
struct FailingAllocator {
    using value_type = V;
    FailingAllocator() = default;
    template <class U>
    explicit FailingAllocator(const FailingAllocator<U>& /*other*/) noexcept {}
    V* allocate(std::size_t n) {
        if (failAllocations) {
            throw std::bad_alloc();
        }
        return std::allocator<V>().allocate(n);
    }
    void deallocate(V* p, std::size_t n) noexcept { std::allocator<V>().deallocate(p, n); }
    friend bool operator==(const FailingAllocator& /*a*/, const FailingAllocator& /*b*/) {
        return true;
    }
    friend bool operator!=(const FailingAllocator& /*a*/, const FailingAllocator& /*b*/) {
        return false;
    }
};

using FailingString = std::basic_string<char, std::char_traits<char>, FailingAllocator<char>>;

/// Strings whose allocations fail on demand (the texts are too long to be stored inline).
struct FailingStrings {
    using Value = FailingString;
    static Value make(const char* text) { return {text}; }
    static std::string text(const Value& v) { return {v.data(), v.size()}; }
    static void fail(bool on) { failAllocations = on; }
};

constexpr const char* oldText = "the old value, long enough to be allocated";
constexpr const char* newText = "the new value, long enough to be allocated";

/// One row: the value kind, the getter-setter, whether it announces (to an observer of every
/// write and to one of changes), and what it stores for `newText`.
template <class K, class GS, bool Notifies, const char* const* Stored>
struct Case {
    using Kind = K;
    using Prop = Property<typename K::Value, GS>;
    static constexpr bool notifies = Notifies;
    static std::string stored() { return *Stored; }
};

constexpr const char* asGiven = newText;
constexpr const char* exclaimed = "the new value, long enough to be allocated!";
constexpr const char* upperCased = "THE NEW VALUE, LONG ENOUGH TO BE ALLOCATED";

using Cases = ::testing::Types<
    Case<FragileCopies, DefaultGS<Fragile>, false, &asGiven>,
    Case<FragileCopies, TransformGS<Fragile, Exclaim>, false, &exclaimed>,
    Case<FragileCopies, NotifyingGS<Fragile>, true, &asGiven>,
    Case<FragileCopies, ValidatingGS<Fragile, NotEmpty, OnInvalid::throwError>, false, &asGiven>,
    Case<FragileCopies, NotifyingGS<Fragile, ValidatingGS<Fragile, NotEmpty, OnInvalid::reject>>,
         true, &asGiven>,
    Case<FragileCopies, NotifyingGS<Fragile, TransformGS<Fragile, Exclaim>>, true, &exclaimed>,
    Case<FragileCopies, TransformGS<Fragile, Exclaim, NotifyingGS<Fragile>>, true, &exclaimed>,
    Case<FailingStrings, UpperCaseGS<FailingString>, false, &upperCased>,
    Case<FailingStrings, NotifyingGS<FailingString, UpperCaseGS<FailingString>>, true,
         &upperCased>>;

template <class C>
class ValueAssignment : public ::testing::Test {};
TYPED_TEST_SUITE(ValueAssignment, Cases, );

TYPED_TEST(ValueAssignment, StoresAndAnnouncesNothingWhenTheCopyItReturnsFails) {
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

/// A getter-setter of one's own, which the library knows nothing about.
class OwnGS : public Fragile {
public:
    [[nodiscard]] Fragile get() const { return *this; }
    void set(const Fragile& v) { static_cast<Fragile&>(*this) = v; }
};

TEST(ValueAssignment, WithAGetterSetterOfOnesOwnIsSetThenGet) {
    Property<Fragile, OwnGS> p(Fragile("old"));
    const Fragile v("new");
    Fragile::failCopies = true;
    EXPECT_THROW(p = v, CopyFailed);
    Fragile::failCopies = false;
    EXPECT_EQ(p.text, "new");
}

}  // namespace
