#pragma once

// The scripts of the tests of old and new values, and the case that runs them (a
// type-parameterised suite, instantiated over int properties and over a string property): an
// observer taking (before, now) is told the value before each write beside the new one, whatever
// the write (set, assignment, an in-place edit, a copy, a write made by an observer, a write after
// an observer threw).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/connection.hpp"
#include "support/notifying.hpp"

namespace test_support {

// A script run on a property observed by "every" (old and new, every write) and "change" (old
// and new, changes only), connected before it starts; `expected` is what they were told. Values
// are written as numbers, as text for a string property.
template <class P>
std::vector<ScriptCase<P>> oldNewCases() {
    using V = std::decay_t<decltype(std::declval<P&>().get())>;
    const auto v = &numbered<V>;
    const std::string zero = text(V{});
    return {
        {"each write is told the value it replaced",
         [v](P& p, Log&) {
             p = v(1);
             p.set(v(1));
             p = v(2);
         },
         {"every:" + zero + "->1", "change:" + zero + "->1", "every:1->1", "every:1->2",
          "change:1->2"}},
        {"an in-place edit is told the value before the edit",
         [v](P& p, Log&) {
             p = v(1);
             p.modify([v](V& value) { value = v(7); });
         },
         {"every:" + zero + "->1", "change:" + zero + "->1", "every:1->7", "change:1->7"}},
        {"copy assignment from another property is told the value it replaced",
         [v](P& p, Log&) {
             P other(v(5));
             p = other;
         },
         {"every:" + zero + "->5", "change:" + zero + "->5"}},
        {"a write made by an observer is told the value announced before it",
         [v](P& p, Log& log) {
             p.onWrite([&p, &log, v](const V& now) {
                 if (now == v(1)) {
                     p = v(2);
                     p = v(3);
                     log.push_back("wrote 2 and 3");
                 }
             });
             p = v(1);
         },
         {"every:" + zero + "->1", "change:" + zero + "->1", "wrote 2 and 3", "every:1->2",
          "change:1->2", "every:2->3", "change:2->3"}},
        {"after an observer threw, the next write is told the value stored",
         [v](P& p, Log& log) {
             const property::Connection thrower = p.onWrite([v](const V& now) {
                 if (now == v(1)) {
                     throw std::runtime_error("observer failed");
                 }
             });
             try {
                 p = v(1);
             } catch (const std::runtime_error& e) {
                 log.push_back(e.what());
             }
             p.disconnect(thrower);
             p = v(2);
         },
         {"every:" + zero + "->1", "change:" + zero + "->1", "observer failed", "every:1->2",
          "change:1->2"}},
    };
}

template <class P>
class OldAndNewValues : public ::testing::Test {};
TYPED_TEST_SUITE_P(OldAndNewValues);

TYPED_TEST_P(OldAndNewValues, EachObserverIsToldTheValueBeforeTheWriteAndTheNewOne) {
    using V = std::decay_t<decltype(std::declval<TypeParam&>().get())>;
    expectEachScript<TypeParam>(oldNewCases<TypeParam>(), [](TypeParam& p, Log& log) {
        p.onWrite(pairRecorder<V>(log, "every"));
        p.onChange(pairRecorder<V>(log, "change"));
    });
}

REGISTER_TYPED_TEST_SUITE_P(OldAndNewValues, EachObserverIsToldTheValueBeforeTheWriteAndTheNewOne);

}  // namespace test_support
