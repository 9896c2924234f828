#pragma once

// The scripts of the tests of muting, and the case that runs them (a type-parameterised suite,
// instantiated over int properties and over a string property): while a ScopedMute lives, writes
// to its property are stored and never announced to the property's observers, not even once the
// mute has ended.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/scoped_mute.hpp"
#include "support/notifying.hpp"

namespace test_support {

// A script run on a property observed by "every" (every write) and "change" (changes only),
// each connected before the script starts; `expected` is what they were told.
template <class P>
std::vector<ScriptCase<P>> muteCases() {
    using V = std::decay_t<decltype(std::declval<P&>().get())>;
    const auto v = &numbered<V>;
    return {
        {"writes while muted are stored, not announced, and not replayed when the mute ends",
         [v](P& p, Log& log) {
             {
                 const property::ScopedMute quiet(p);
                 p = v(1);
                 p.set(v(2));
                 log.push_back("muted, stored " + text(p.get()));
             }
             log.push_back("unmuted");
             p = v(3);
         },
         {"muted, stored 2", "unmuted", "every=3", "change=3"}},
        {"mutes nest: the property stays muted until the last one ends",
         [v](P& p, Log& log) {
             std::optional<property::ScopedMute> outer(std::in_place, p);
             {
                 const property::ScopedMute inner(p);
                 p = v(1);
             }
             p = v(2);
             outer.reset();
             log.push_back("unmuted");
             p = v(3);
         },
         {"unmuted", "every=3", "change=3"}},
        {"a change-only observer compares with the value the muted writes left",
         [v](P& p, Log&) {
             p = v(1);
             {
                 const property::ScopedMute quiet(p);
                 p = v(2);
             }
             p = v(2);
             p = v(3);
         },
         {"every=1", "change=1", "every=2", "every=3", "change=3"}},
        {"an exception leaving the mute's scope ends the mute",
         [v](P& p, Log& log) {
             try {
                 const property::ScopedMute quiet(p);
                 p = v(1);
                 throw std::runtime_error("loading failed");
             } catch (const std::runtime_error& e) {
                 log.push_back(e.what());
             }
             p = v(2);
         },
         {"loading failed", "every=2", "change=2"}},
        {"an in-place edit while muted is stored, not announced",
         [v](P& p, Log& log) {
             {
                 const property::ScopedMute quiet(p);
                 p.modify([&](V& value) { value = v(4); });
             }
             log.push_back("stored " + text(p.get()));
             p = v(5);
         },
         {"stored 4", "every=5", "change=5"}},
        {"an observer connected while muted hears of the writes after the mute",
         [v](P& p, Log& log) {
             {
                 const property::ScopedMute quiet(p);
                 p.onWrite(recorder<V>(log, "late"));
                 p = v(1);
             }
             p = v(2);
         },
         {"every=2", "change=2", "late=2"}},
    };
}

template <class P>
class Muting : public ::testing::Test {};
TYPED_TEST_SUITE_P(Muting);

TYPED_TEST_P(Muting, WritesWhileMutedAreStoredAndNeverAnnounced) {
    using V = std::decay_t<decltype(std::declval<TypeParam&>().get())>;
    expectEachScript<TypeParam>(muteCases<TypeParam>(), [](TypeParam& p, Log& log) {
        p.onWrite(recorder<V>(log, "every"));
        p.onChange(recorder<V>(log, "change"));
    });
}

REGISTER_TYPED_TEST_SUITE_P(Muting, WritesWhileMutedAreStoredAndNeverAnnounced);

}  // namespace test_support
