// A write made from inside an observer, over a getter-setter that transforms a class-type value,
// when one of its allocations fails: it has not started (nothing stored, nothing announced, the
// observer sees std::bad_alloc), or it completed and is announced in its turn. Run once per
// allocation index, with the allocation of that index failing.

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/transform_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "support/allocation_failure.hpp"

namespace {

using property::NotifyingGS;
using property::Property;
using test_support::injector;
using test_support::Injector;
using test_support::valueOf;

/// Appends a mark: the stored text is a new string, longer than the one given.
struct Marked {
    std::string operator()(const std::string& v) const { return v + "!"; }
};

/// What a run saw, each value by its first character and size (recording copies nothing, so
/// that it never allocates).
struct Seen {
    char first;
    std::size_t size;
    bool operator==(const Seen& o) const { return first == o.first && size == o.size; }
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << s.first << '/' << s.size;
}
Seen seen(const std::string& v) {
    return {v.empty() ? '\0' : v.front(), v.size()};
}

template <class P>
void nestedWritesEitherCompleteOrNeverStart() {
    if constexpr (!PROPERTY_TEST_REPLACES_NEW) {
        GTEST_SKIP() << "operator new cannot be replaced under ThreadSanitizer";
    }
    const auto outer = valueOf<std::string>(1);
    const auto bySet = valueOf<std::string>(10);
    const auto byMove = valueOf<std::string>(11);
    const auto byAssignment = valueOf<std::string>(12);
    for (long failAt = 0;; ++failAt) {
        P p;
        std::vector<Seen> announced;  // by the observer after the writer
        std::vector<Seen> expected;   // the outer write, then each nested one that returned
        announced.reserve(16);
        expected.reserve(16);
        std::string movable;
        movable.reserve(byMove.size());
        p.onWrite([&](const std::string& v) {
            if (!expected.empty()) {
                return;  // writes only while the outer write is announced
            }
            expected.push_back(seen(v));
            const std::string& stored = p;
            const auto attempt = [&](auto write) {
                const Seen before = seen(stored);
                try {
                    write();
                    expected.push_back(seen(stored));
                } catch (const std::bad_alloc&) {
                    EXPECT_EQ(seen(stored), before) << "allocation " << failAt << " failed";
                }
            };
            attempt([&] { p.set(bySet); });
            attempt([&] {
                movable.assign(byMove);  // within the reserved room: allocates nothing
                p.set(std::move(movable));
            });
            attempt([&] { static_cast<void>(p = byAssignment); });
        });
        p.onWrite([&](const std::string& v) { announced.push_back(seen(v)); });

        injector = Injector{failAt, 0, false};
        try {
            p.set(outer);
        } catch (const std::bad_alloc&) {
            EXPECT_TRUE(expected.empty()) << "allocation " << failAt << " failed";
        }
        const bool failed = injector.failed;
        injector = Injector{};

        EXPECT_EQ(announced, expected) << "allocation " << failAt << " failed";
        if (!expected.empty()) {
            const std::string& now = p;
            EXPECT_EQ(seen(now), expected.back()) << "allocation " << failAt << " failed";
        }
        if (!failed) {
            EXPECT_EQ(expected.size(), 4U);
            break;  // every allocation index has been tried
        }
    }
}

TEST(NotifyingAllocationFailure, ANestedWriteOverUpperCaseEitherCompletesOrNeverStarts) {
    nestedWritesEitherCompleteOrNeverStart<
        Property<std::string, NotifyingGS<std::string, property::UpperCaseGS<std::string>>>>();
}

TEST(NotifyingAllocationFailure, ANestedWriteOverATransformEitherCompletesOrNeverStarts) {
    nestedWritesEitherCompleteOrNeverStart<Property<
        std::string, NotifyingGS<std::string, property::TransformGS<std::string, Marked>>>>();
}

}  // namespace
