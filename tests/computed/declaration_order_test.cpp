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

/// As above, connecting an observer of the computed member in its constructor.
struct ObservedSourceDeclaredLast : SourceDeclaredLast {
    ObservedSourceDeclaredLast() {
        twice.onChange([](int) {});
    }
};

/// Constructs `Card` in zeroed storage (so that what is read before construction is no
/// garbage), writes its source and destroys it.
template <class Card>
void makeWriteAndDestroy() {
    alignas(Card) unsigned char storage[sizeof(Card)] = {};
    auto* card = new (storage) Card;
    card->width = 5;  // not followed, if the computed member was forgotten
    card->~Card();
}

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
        // When the computed property leaves its sources, at the latest as it is destroyed...
        EXPECT_DEATH(makeWriteAndDestroy<SourceDeclaredLast>(),
                     "declare the sources before the computed member");
        // ...and, before any write, when an observer of it is connected.
        EXPECT_DEATH(
            {
                alignas(ObservedSourceDeclaredLast) unsigned char
                    storage[sizeof(ObservedSourceDeclaredLast)] = {};
                new (storage) ObservedSourceDeclaredLast;
            },
            "declare the sources before the computed member");
    }
}

}  // namespace
