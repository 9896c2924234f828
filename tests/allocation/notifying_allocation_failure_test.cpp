// Running out of memory never corrupts a notifying property's observer list. Each scripted
// scenario (tests/support/allocation_failure.hpp) runs once per allocation it makes, with the
// allocation of that index failing: global operator new is replaced in this binary,
// property_allocation_tests, by one that can be armed to throw std::bad_alloc at its n-th call.
// Whatever failed, the next write must call exactly the observers that `connected` reports, in the
// order they were connected, and no other.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "support/allocation_failure.hpp"

test_support::Injector test_support::injector;

#if PROPERTY_TEST_REPLACES_NEW
// Kept out of line: inlined into a caller, a replacement's malloc or free would be paired by the
// compiler's checks with the caller's new or delete.
#if defined(__GNUC__) || defined(__clang__)
#define REPLACEMENT __attribute__((noinline))
#else
#define REPLACEMENT
#endif

REPLACEMENT void* operator new(std::size_t size) {
    if (test_support::injector.failAt >= 0 &&
        test_support::injector.seen++ == test_support::injector.failAt) {
        test_support::injector.failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        ++test_support::injector.made;
        test_support::injector.bytes += size;
        return p;
    }
    throw std::bad_alloc();
}
REPLACEMENT void* operator new[](std::size_t size) {
    return ::operator new(size);
}
REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
REPLACEMENT void operator delete(void* p) noexcept {
    std::free(p);
}
REPLACEMENT void operator delete[](void* p) noexcept {
    std::free(p);
}
REPLACEMENT void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
REPLACEMENT void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using property::NotifyingGS;
using property::Property;
using test_support::everyScenario;

TEST(NotifyingAllocationFailure, NeverLosesOrKeepsAWrongObserverForAPrimitiveValue) {
    everyScenario<Property<int, NotifyingGS<int>>>();
}

}  // namespace
