// Moving values into properties, and the noexcept guarantees that follow the value type.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/box.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"

namespace {

using property::Box;
using property::Property;

/// Counts how often values of this type are copied and moved.
struct Counted {
    // The counters are shared by every Counted object in the program, so a test must reset them
    // just before the operation it measures.
    static inline int copies = 0;
    static inline int moves = 0;
    static void reset() { copies = moves = 0; }

    Counted() = default;
    // Counts as neither a copy nor a move, so making the temporary that a test passes in leaves
    // both counters alone.
    explicit Counted(int v) : value(v) {}
    Counted(const Counted& other) : value(other.value) { ++copies; }
    // The source keeps its value; only the counter tells a move from a copy.
    Counted(Counted&& other) noexcept : value(other.value) { ++moves; }
    Counted& operator=(const Counted& other) {
        value = other.value;
        ++copies;
        return *this;
    }
    Counted& operator=(Counted&& other) noexcept {
        value = other.value;
        ++moves;
        return *this;
    }
    ~Counted() = default;

    int value = 0;
};

/// A getter-setter with only the copying set: moves fall back to it.
class CopyOnlyGS : public Counted {
public:
    [[nodiscard]] Counted get() const { return *this; }
    // The cast selects Counted's copy assignment, which adds one to copies. A temporary can bind
    // to the const reference too, but is then copied like any other argument.
    void set(const Counted& v) { static_cast<Counted&>(*this) = v; }
};

struct Transfer {
    const char* way;
    // A plain function pointer, so only lambdas without captures fit; they reach the property
    // through the parameter.
    void (*write)(Property<Counted>& p);
    int copies;
    int moves;
};

// GoogleTest finds this by argument-dependent lookup and names the way in when a case fails,
// instead of dumping the struct's bytes.
void PrintTo(const Transfer& t, std::ostream* os) {
    *os << t.way;
}

class MovingIn : public ::testing::TestWithParam<Transfer> {};

TEST_P(MovingIn, StoresWithoutCopyingTheValue) {
    Property<Counted> p;
    // Comes after p is constructed and before the write, so that only the write is counted.
    Counted::reset();
    GetParam().write(p);
    EXPECT_EQ(Counted::copies, GetParam().copies);
    EXPECT_EQ(Counted::moves, GetParam().moves);
    // Reads the inherited member directly; get() would make another Counted.
    EXPECT_EQ(p.value, 7);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayIn, MovingIn,
    ::testing::Values(Transfer{"set", [](Property<Counted>& p) { p.set(Counted(7)); }, 0, 1},
                      // The result of assignment is a copy of the stored value, by design.
                      Transfer{"assignment", [](Property<Counted>& p) { p = Counted(7); }, 1, 1},
                      Transfer{"constructor",
                               [](Property<Counted>& p) {
                                   // The first move takes the temporary into made, and the
                                   // assignment below moves made into p, which accounts for the
                                   // two moves expected.
                                   Property<Counted> made(Counted(7));
                                   // Assigns through the Counted base, so the write goes straight
                                   // to the stored value.
                                   static_cast<Counted&>(p) = std::move(made);
                               },
                               0, 2}));

TEST(MovingIn, FallsBackToCopyingWhenTheGetterSetterCannotMove) {
    Property<Counted, CopyOnlyGS> p;
    Counted::reset();
    // Counted(3) is a temporary, yet the only set available takes a const reference: one copy and
    // no move.
    p.set(Counted(3));
    EXPECT_EQ(Counted::copies, 1);
    EXPECT_EQ(Counted::moves, 0);
    EXPECT_EQ(p.value, 3);
}

TEST(MovingIn, AMoveOnlyValueIsStoredBySet) {
    Property<std::unique_ptr<int>> p;
    auto owned = std::make_unique<int>(5);
    // Noted before the move, since owned is null afterwards; the same address in storage shows
    // that the pointer was handed over.
    const int* address = owned.get();
    p.set(std::move(owned));
    const std::unique_ptr<int>& stored = p;  // get() would copy, so read the storage
    EXPECT_EQ(stored.get(), address);
    EXPECT_EQ(owned, nullptr);  // NOLINT(bugprone-use-after-move): the move is what is checked
}

TEST(MovingIn, MovingAPropertyMovesItsValue) {
    Property<std::vector<int>> source(std::vector<int>(1000, 1));
    // Equal buffer addresses show that the thousand elements were never copied: moving a vector
    // hands its allocation on. The same buffer is followed through a move construction and then a
    // move assignment.
    const int* buffer = source.data();
    Property<std::vector<int>> moved(std::move(source));
    EXPECT_EQ(moved.data(), buffer);
    Property<std::vector<int>> assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.data(), buffer);
}

/// A value whose moves may throw.
struct ThrowingMove {
    ThrowingMove() = default;
    ThrowingMove(const ThrowingMove&) = default;
    // Nothing is thrown here; noexcept(false) alone changes the traits, which is all the checks
    // below use.
    ThrowingMove(ThrowingMove&&) noexcept(false) {}
    ThrowingMove& operator=(const ThrowingMove&) = default;
    ThrowingMove& operator=(ThrowingMove&&) noexcept(false) { return *this; }
    ~ThrowingMove() = default;
};

// Moves of properties are available and noexcept exactly when the value's are.
template <class P, class T>
constexpr bool movesLike() {
    // Compares the traits instead of requiring them to be true, so a value that may throw passes
    // when its property may throw too: for ThrowingMove both sides are false. The last two
    // conditions still demand that the property can be moved at all.
    return std::is_nothrow_move_constructible_v<P> == std::is_nothrow_move_constructible_v<T> &&
           std::is_nothrow_move_assignable_v<P> == std::is_nothrow_move_assignable_v<T> &&
           std::is_move_constructible_v<P> && std::is_move_assignable_v<P>;
}
static_assert(movesLike<Property<std::string>, std::string>());
static_assert(movesLike<Property<std::vector<int>>, std::vector<int>>());
static_assert(movesLike<Property<ThrowingMove>, ThrowingMove>());
static_assert(movesLike<Property<int>, int>());
static_assert(movesLike<Property<Box<int>>, Box<int>>());
// movesLike would accept any matching pair, so this pins the actual answer for ThrowingMove.
static_assert(!std::is_nothrow_move_constructible_v<Property<ThrowingMove>>);
// A move-only value makes its property move-only.
static_assert(!std::is_copy_constructible_v<Property<std::unique_ptr<int>>>);
static_assert(std::is_nothrow_move_constructible_v<Property<std::unique_ptr<int>>>);

// Every operation's noexcept follows the value type's traits.
static_assert(noexcept(std::declval<Property<std::string>&>().set(std::string())));
// Copying a string may allocate and so may throw, unlike the move from a temporary checked above.
static_assert(
    !noexcept(std::declval<Property<std::string>&>().set(std::declval<const std::string&>())));
// get() returns the string by value, and that copy may throw.
static_assert(!noexcept(std::declval<Property<std::string>&>().get()));
// noexcept judges the whole expression, so making the temporary string and destroying the property
// count as well.
static_assert(noexcept(Property<std::string>(std::string())));
static_assert(!noexcept(Property<std::string>(std::declval<const std::string&>())));
static_assert(noexcept(std::declval<Property<int>&>() = 1));
static_assert(noexcept(std::declval<Property<int>&>().get()));
static_assert(noexcept(static_cast<int>(std::declval<const Property<int>&>())));
static_assert(noexcept(Property<double>(1.0)));
static_assert(noexcept(std::declval<Property<Box<int>>&>() = Box<int>(1)));
// ThrowingMove's default constructor cannot throw, so the answer comes from set alone.
static_assert(!noexcept(std::declval<Property<ThrowingMove>&>().set(ThrowingMove())));
using Shouting = Property<std::string, property::UpperCaseGS<std::string>>;
// Upper-casing must not cost a moved string its guarantee; the copying set on the next line may
// still throw.
static_assert(noexcept(std::declval<Shouting&>().set(std::string())));
static_assert(!noexcept(std::declval<Shouting&>().set(std::declval<const std::string&>())));

}  // namespace
