// Properties of class types: the value is the property, and get, set and value assignment go
// through the getter-setter while copy assignment and references bypass it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "property/property.hpp"
#include "support/capture.hpp"

namespace {

using property::DefaultGS;
using property::Property;
using test_support::streamed;

/// A getter-setter that counts the calls of its set, so a test can see which writes reach it.
struct SetCounter {
    // One counter outside the template, shared by every CountingGS, so a test must zero it before
    // the writes it wants to count.
    static inline int sets = 0;
};

// The value is the T base itself, so a write that reaches that base directly changes the property
// without touching the counter.
template <class T>
class CountingGS : public T {
public:
    T get() const { return *this; }
    void set(const T& v) {
        ++SetCounter::sets;
        // The cast selects T's own assignment, which writes the base part only.
        static_cast<T&>(*this) = v;
    }
};

using CountedString = Property<std::string, CountingGS<std::string>>;

/// A getter-setter whose get() is not a const member: the contract does not ask for one.
class MutableGetGS : public std::string {
public:
    // Being non-const, it can count its calls in the object, which lets a test tell a read through
    // get() from a read of the string base.
    std::string get() {
        ++reads;
        return *this;
    }
    void set(const std::string& v) { static_cast<std::string&>(*this) = v; }
    int reads = 0;
};

TEST(ClassProperty, IsTheStringItHolds) {
    const Property<std::string> sProp(std::string("a string"));
    EXPECT_EQ(streamed(sProp), "a string");
    EXPECT_EQ(sProp.size(), 8U);
    // Binds to the string base inside the property, so no copy is made and the reference is valid
    // only while sProp lives.
    const std::string& asString = sProp;
    EXPECT_EQ(asString, "a string");
}

TEST(ClassProperty, ValueAssignmentReturnsACopy) {
    Property<std::string> p;
    static_assert(std::is_same_v<decltype(p = std::string()), std::string>);
    // The assignment yields a std::string by value, so appending to result cannot reach the string
    // stored in p.
    std::string result = (p = std::string("value"));
    result += " changed";
    EXPECT_EQ(p.get(), "value");
    EXPECT_EQ(result, "value changed");
}

// One way of changing p, with the number of set calls it should cause and the text it should leave
// in p. A row that needs a second property takes it from other.
struct Route {
    const char* operation;
    std::function<void(CountedString& p, CountedString& other)> write;
    int expectedSets;
    const char* expectedValue;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the operation's name for
// a failing row instead of the bytes of the struct.
void PrintTo(const Route& route, std::ostream* os) {
    *os << route.operation;
}

class ClassPropertyRouting : public ::testing::TestWithParam<Route> {};

TEST_P(ClassPropertyRouting, CallsSetExactlyWhenItShould) {
    CountedString p;
    CountedString other;
    // Writes through the base reference, so filling other does not go through set.
    static_cast<std::string&>(other) = "other";
    // Zeroed after both properties are ready and just before the write, because the count is
    // static and carries over from row to row.
    SetCounter::sets = 0;
    GetParam().write(p, other);
    EXPECT_EQ(SetCounter::sets, GetParam().expectedSets);
    EXPECT_EQ(p.get(), GetParam().expectedValue);
    EXPECT_EQ(streamed(p), GetParam().expectedValue);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayIn, ClassPropertyRouting,
    ::testing::Values(
        Route{"set", [](CountedString& p, CountedString&) { p.set("set"); }, 1, "set"},
        Route{"value assignment",
              [](CountedString& p, CountedString&) {
                  const std::string v = "assigned";
                  p = v;
              },
              1, "assigned"},
        Route{"value assignment from a temporary",
              [](CountedString& p, CountedString&) { p = std::string("moved"); }, 1, "moved"},
        Route{"constructor from a value",
              [](CountedString& p, CountedString&) {
                  // The single expected set call comes from this constructor. The next line copies
                  // the text into p through the string base, which adds no call and lets the
                  // shared checks on p serve this row too.
                  CountedString made(std::string("made"));
                  static_cast<std::string&>(p) = made;
              },
              1, "made"},
        Route{"copy assignment from another property",
              [](CountedString& p, CountedString& other) { p = other; }, 0, "other"},
        Route{"write through a bound reference",
              [](CountedString& p, CountedString&) {
                  // From here on the property's type is out of sight: assigning to alias is plain
                  // std::string assignment, hence zero set calls.
                  std::string& alias = p;
                  alias = "aliased";
              },
              0, "aliased"},
        Route{"inherited operation", [](CountedString& p, CountedString&) { p.append("appended"); },
              0, "appended"}),
    [](const auto& test) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique, so "copy assignment from another property" becomes
        // "copy_assignment_from_another_property". A new row needs an operation text that stays
        // distinct and valid after this replacement.
        std::string name = test.param.operation;
        for (char& c : name) {
            if (c == ' ') {
                c = '_';
            }
        }
        return name;
    });

TEST(ClassProperty, InitialisingAPlainValueCopiesTheStorageWithoutCallingGet) {
    Property<std::string, MutableGetGS> p;
    p.set("stored");
    // Initialising a std::string from an object derived from it uses the string's copy constructor
    // on the base part. No conversion function is considered, so a get() that transforms its
    // result would be bypassed here as well.
    const std::string copy = p;
    EXPECT_EQ(copy, "stored");
    EXPECT_EQ(p.reads, 0);
}

TEST(ClassProperty, AGetterSetterWithANonConstGetWorks) {
    Property<std::string, MutableGetGS> p(std::string("text"));
    EXPECT_EQ(p.get(), "text");
    std::ostringstream os;
    os << p;
    EXPECT_EQ(os.str(), "text");
    EXPECT_EQ(p = std::string("next"), "next");
    // One read each for the explicit get(), the output operator and the value that the assignment
    // returns.
    EXPECT_EQ(p.reads, 3);
}

TEST(ClassProperty, SharedPointerPropertyAnswersArrowAndDereference) {
    Property<std::shared_ptr<std::vector<std::string>>> p(
        std::make_shared<std::vector<std::string>>());
    p->push_back("through arrow");
    (*p).push_back("through dereference");
    // Copies the pointer and not the vector, so the push through copy below shows up in *p.
    const auto copy = p.get();
    copy->push_back("through a copy");
    EXPECT_EQ(*p,
              (std::vector<std::string>{"through arrow", "through dereference", "through a copy"}));
    // The two owners are p and copy; a stray pointer kept by an earlier access would raise the
    // count.
    EXPECT_EQ(p.use_count(), 2);
}

TEST(ClassProperty, AMoveOnlyValueCanBeMovedIn) {
    Property<std::unique_ptr<int>> p;
    auto value = std::make_unique<int>(7);
    p.set(std::move(value));
    // Fatal on failure, so the dereference below is not reached with a null pointer.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(*p, 7);
    p.set(std::make_unique<int>(8));
    EXPECT_EQ(*p, 8);
}

// A property occupies exactly the storage of its value.
static_assert(sizeof(Property<std::string>) == sizeof(std::string));
static_assert(sizeof(Property<std::vector<std::string>>) == sizeof(std::vector<std::string>));
static_assert(sizeof(Property<std::shared_ptr<std::vector<std::string>>>) ==
              sizeof(std::shared_ptr<std::vector<std::string>>));
// This inheritance is what lets a std::string reference bind straight to a property, as the
// bypassing routes above do.
static_assert(std::is_base_of_v<std::string, Property<std::string>>);
static_assert(std::is_base_of_v<DefaultGS<std::string>, Property<std::string>>);

// --- exceptions from the value type reach the caller unchanged ------------------------------

struct AssignFailure : std::runtime_error {
    // A type of its own, so another std::runtime_error cannot satisfy the EXPECT_THROW checks.
    AssignFailure() : std::runtime_error("copy assignment failed") {}
};

/// A value whose copy assignment throws once armed.
struct Fragile {
    Fragile() = default;
    // Copy construction never throws, even from an armed source, and it carries the armed flag
    // along.
    Fragile(const Fragile&) = default;
    Fragile(Fragile&&) = default;
    ~Fragile() = default;
    Fragile& operator=(Fragile&&) = default;
    Fragile& operator=(const Fragile& other) {
        // The source's flag decides, not the target's, and the throw comes before anything is
        // written, so the target keeps its value.
        if (other.armed) {
            throw AssignFailure();
        }
        value = other.value;
        return *this;
    }
    bool armed = false;
    int value = 0;
};

/// An allocator that fails every allocation while the heap is marked exhausted.
struct Heap {
    // Static and outside the allocator template, so it governs allocators of every element type at
    // once.
    static inline bool exhausted = false;
};

template <class T>
struct ExhaustibleAllocator {
    using value_type = T;
    ExhaustibleAllocator() = default;
    // Containers may rebind an allocator to another element type and convert between the two; with
    // no state there is nothing to carry over.
    template <class U>
    ExhaustibleAllocator(const ExhaustibleAllocator<U>&) noexcept {
    }  // NOLINT(google-explicit-constructor)
    T* allocate(std::size_t n) {
        if (Heap::exhausted) {
            throw std::bad_alloc();
        }
        return std::allocator<T>().allocate(n);
    }
    // Does not look at the exhausted flag, so memory obtained earlier can still be released while
    // allocation fails.
    void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
    // The allocators hold no state, so any one may free what another allocated, which is what
    // equality promises to a container.
    friend bool operator==(const ExhaustibleAllocator&, const ExhaustibleAllocator&) {
        return true;
    }
    friend bool operator!=(const ExhaustibleAllocator&, const ExhaustibleAllocator&) {
        return false;
    }
};

using HeapString = std::basic_string<char, std::char_traits<char>, ExhaustibleAllocator<char>>;

TEST(ClassPropertyExceptions, AThrowingCopyAssignmentReachesTheCaller) {
    Fragile source;
    // Armed only after construction; p stays unarmed, since the flag is read from the source of an
    // assignment.
    source.armed = true;
    Property<Fragile> p;
    EXPECT_THROW(p.set(source), AssignFailure);
    EXPECT_THROW(p = source, AssignFailure);
    // Fragile's copy constructor does not throw, so the exception shows that construction from a
    // value goes through copy assignment.
    EXPECT_THROW(Property<Fragile>{source}, AssignFailure);
    EXPECT_EQ(p.value, 0);
}

TEST(ClassPropertyExceptions, StorageExhaustionReachesTheCaller) {
    // Longer than any small-string buffer, so storing a copy must allocate.
    const HeapString text("a text far too long to fit in any small-string buffer");
    Property<HeapString> p;
    // Set only after text has been built, since that needs an allocation too.
    Heap::exhausted = true;
    EXPECT_THROW(p.set(text), std::bad_alloc);
    EXPECT_THROW(p = text, std::bad_alloc);
    EXPECT_THROW(Property<HeapString>{text}, std::bad_alloc);
    // Must be cleared before the test ends, as the flag is static. The EXPECT macros above do not
    // return on failure, so this line is still reached.
    Heap::exhausted = false;
    // The failed writes left p as it was, with no partial text.
    EXPECT_TRUE(p.empty());
}

}  // namespace
