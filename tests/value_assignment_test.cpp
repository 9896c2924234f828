// Value assignment of a class-type property whose value's copy constructor throws: over each
// getter-setter stack, the shared case of support/value_assignment.hpp; through a getter-setter of
// one's own, a set then a get.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/value_assignment.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::DefaultGS;
using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::TransformGS;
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

constexpr const char* asGiven = newText;
constexpr const char* exclaimed = "the new value, long enough to be allocated!";

using FragileCases = ::testing::Types<
    Case<FragileCopies, DefaultGS<Fragile>, false, &asGiven>,
    Case<FragileCopies, TransformGS<Fragile, Exclaim>, false, &exclaimed>,
    Case<FragileCopies, NotifyingGS<Fragile>, true, &asGiven>,
    Case<FragileCopies, ValidatingGS<Fragile, NotEmpty, OnInvalid::throwError>, false, &asGiven>,
    Case<FragileCopies, NotifyingGS<Fragile, ValidatingGS<Fragile, NotEmpty, OnInvalid::reject>>,
         true, &asGiven>,
    Case<FragileCopies, NotifyingGS<Fragile, TransformGS<Fragile, Exclaim>>, true, &exclaimed>,
    Case<FragileCopies, TransformGS<Fragile, Exclaim, NotifyingGS<Fragile>>, true, &exclaimed>>;
INSTANTIATE_TYPED_TEST_SUITE_P(CopyFails, ValueAssignment, FragileCases, );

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
