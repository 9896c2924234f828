// Value assignment of an upper-cased string property whose allocations fail: plain and notifying,
// the shared case of support/value_assignment.hpp.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "property/notifying_gs.hpp"
#include "property/upper_case_gs.hpp"
#include "support/value_assignment.hpp"

namespace {

using namespace test_support;  // the names the suite's macros look up
using property::NotifyingGS;
using property::UpperCaseGS;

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

constexpr const char* upperCased = "THE NEW VALUE, LONG ENOUGH TO BE ALLOCATED";

using FailingStringCases =
    ::testing::Types<Case<FailingStrings, UpperCaseGS<FailingString>, false, &upperCased>,
                     Case<FailingStrings, NotifyingGS<FailingString, UpperCaseGS<FailingString>>,
                          true, &upperCased>>;
INSTANTIATE_TYPED_TEST_SUITE_P(AllocationFails, ValueAssignment, FailingStringCases, );

}  // namespace
