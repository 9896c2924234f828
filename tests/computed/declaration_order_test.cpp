// A computed member declared before one of its sources reads that source before it is
// constructed, and the source's construction then forgets the computed property: debug builds
// stop the program when the computed property leaves its sources.

#include <gtest/gtest.h>

#include <new>

#include "property/computed.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using Number = property::Property<int, property::NotifyingGS<int>>;

struct Twice {
    int operator()(int w) const { return 2 * w; }
};

struct SourceDeclaredFirst {
    Number width{3};
    property::Computed<Twice, Number> twice{width};
};

struct SourceDeclaredLast {
    property::Computed<Twice, Number> twice{width};  // reads width before it is constructed
    Number width{3};
};

#ifdef NDEBUG
constexpr bool assertsAreOn = false;
#else
constexpr bool assertsAreOn = true;
#endif

TEST(ComputedDeclarationOrder, ASourceDeclaredAfterTheComputedMemberStopsADebugBuild) {
    {
        SourceDeclaredFirst card;
        card.width = 5;
        EXPECT_EQ(card.twice, 10);
    }
    if constexpr (!assertsAreOn) {
        GTEST_SKIP() << "the declaration order is checked in debug builds";
    } else {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(
            {
                // Zeroed storage, so that what is read before construction is no garbage.
                alignas(SourceDeclaredLast) unsigned char storage[sizeof(SourceDeclaredLast)] = {};
                auto* card = new (storage) SourceDeclaredLast;
                card->width = 5;  // not followed: the computed property was forgotten
                card->~SourceDeclaredLast();
            },
            "declare the sources before the computed member");
    }
}

}  // namespace
