// The value before a write belongs to that write: an observer of old and new values of one
// property is told that property's value before, whatever other writes (of properties of the same
// value type, observed with old and new values too) happen while the write is made or announced.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "property/transform_gs.hpp"
#include "property/validating_gs.hpp"
#include "support/notifying.hpp"

namespace {

using test_support::IntProp;
using test_support::Log;
using test_support::numbered;
using test_support::pairRecorder;
using test_support::SharedIntProp;
using test_support::StringProp;

/// Two properties of one value type, `name` (holding 1) and `status` (holding 2), each observed
/// with old and new values, logging as "name:before->now" and "status:before->now".
template <class P>
struct Two {
    using V = std::decay_t<decltype(std::declval<P&>().get())>;
    P name{numbered<V>(1)};
    P status{numbered<V>(2)};
    Log log;
    Two() {
        name.onWrite(pairRecorder<V>(log, "name"));
        status.onWrite(pairRecorder<V>(log, "status"));
    }
};

template <class P>
struct TwoCase {
    const char* name;
    std::function<void(Two<P>&)> script;
    Log expected;
};

template <class P>
std::vector<TwoCase<P>> twoCases() {
    using V = typename Two<P>::V;
    const auto v = &numbered<V>;
    std::vector<TwoCase<P>> cases = {
        {"an in-place edit whose function writes the other property",
         [v](Two<P>& t) {
             t.name.modify([&t, v](V& x) {
                 t.status = v(3);
                 x = v(4);
             });
         },
         {"status:2->3", "name:1->4"}},
        {"an in-place edit whose function writes the other property twice",
         [v](Two<P>& t) {
             t.name.modify([&t, v](V& x) {
                 t.status.set(v(3));
                 x = v(4);
                 t.status = v(5);
             });
         },
         {"status:2->3", "status:3->5", "name:1->4"}},
        {"an in-place edit whose function edits the other property in place",
         [v](Two<P>& t) {
             t.name.modify([&t, v](V& x) {
                 t.status.modify([v](V& y) { y = v(3); });
                 x = v(4);
             });
         },
         {"status:2->3", "name:1->4"}},
        {"an edit of the other property made by an observer during an in-place edit",
         [v](Two<P>& t) {
             t.status.onWrite([&t, v](const V& now) {
                 if (now == v(3)) {
                     t.status = v(5);  // waits for its turn: told 3 as its value before
                 }
             });
             t.name.modify([&t, v](V& x) {
                 t.status = v(3);
                 x = v(4);
             });
         },
         {"status:2->3", "status:3->5", "name:1->4"}},
        {"set, whose observers write the other property before the next is told",
         [v](Two<P>& t) {
             t.name.onWrite([&t](const V& now) { t.status = now; });
             t.name.onWrite(pairRecorder<V>(t.log, "late"));
             t.name.set(v(4));
         },
         {"name:1->4", "status:2->4", "late:1->4"}},
        {"value assignment, whose observer writes the other property, which writes back",
         [v](Two<P>& t) {
             t.name.onWrite([&t, v](const V& now) {
                 if (now == v(4)) {
                     t.status = v(5);
                 }
             });
             t.status.onWrite([&t, v](const V& now) {
                 if (now == v(5)) {
                     t.name = v(6);  // waits for its turn: told 4 as its value before
                 }
             });
             t.name = v(4);
         },
         {"name:1->4", "status:2->5", "name:4->6"}},
    };
    cases.push_back({"an in-place edit inside a batch whose function writes the other property",
                     [v](Two<P>& t) {
                         const property::Batch batch;
                         t.name.modify([&t, v](V& x) {
                             t.status = v(3);
                             x = v(4);
                         });
                     },
                     {"status:2->3", "name:1->4"}});
    if constexpr (!std::is_base_of_v<property::ThreadSafeGS, P>) {
        cases.push_back(
            {"an in-place edit of a computed property's source whose function writes the "
             "other property",
             [v](Two<P>& t) {
                 const property::Computed same([](const V& x) { return x; }, t.name);
                 t.name.modify([&t, v](V& x) {
                     t.status = v(3);
                     x = v(4);
                 });
             },
             {"status:2->3", "name:1->4"}});
    }
    if constexpr (!std::is_class_v<V>) {
        cases.push_back({"compound assignment and steps, whose observer adds to the other property",
                         [](Two<P>& t) {
                             t.name.onWrite([&t](const V& now) { t.status += now; });
                             t.name += 3;
                             ++t.name;
                             t.name++;
                         },
                         {"name:1->4", "status:2->6", "name:4->5", "status:6->11", "name:5->6",
                          "status:11->17"}});
        // Over an atomic base the edit is one atomic step, which retries from the value the
        // function wrote: its value before is the one that step replaced. Over a plain one, the
        // function edits a copy of the value before it, which the edit then stores.
        const Log expected = std::is_base_of_v<property::ThreadSafeGS, P>
                                 ? Log{"name:1->3", "name:3->8"}
                                 : Log{"name:1->3", "name:3->6"};
        cases.push_back({"an edit whose function writes its own property the first time",
                         [](Two<P>& t) {
                             bool first = true;
                             t.name.modify([&t, &first](V& x) {
                                 if (first) {
                                     first = false;
                                     t.name = 3;
                                 }
                                 x += 5;
                             });
                         },
                         expected});
    }
    return cases;
}

template <class P>
class OwnValueBefore : public ::testing::Test {};
using Props = ::testing::Types<StringProp, IntProp, SharedIntProp>;
TYPED_TEST_SUITE(OwnValueBefore, Props, );

TYPED_TEST(OwnValueBefore, AWriteIsToldItsOwnValueBeforeWhateverIsWrittenMeanwhile) {
    for (const TwoCase<TypeParam>& c : twoCases<TypeParam>()) {
        Two<TypeParam> t;
        c.script(t);
        EXPECT_EQ(t.log, c.expected) << c.name;
    }
}

// Getter-setters whose store runs code that writes another string property observed with old and
// new values: the transform, the check.
StringProp* touched = nullptr;

struct TouchingTransform {
    std::string operator()(const std::string& v) const {
        *touched = "touched by " + v;
        return v;
    }
};

struct TouchingCheck {
    bool operator()(const std::string& v) const {
        *touched = "checked " + v;
        return true;
    }
};

template <class GS>
Log writesWhileTheStoreWritesAnother() {
    StringProp status;
    touched = &status;
    property::Property<std::string, property::NotifyingGS<std::string, GS>> name("ann");
    status = "idle";
    Log log;
    name.onWrite(pairRecorder<std::string>(log, "name"));
    status.onWrite(pairRecorder<std::string>(log, "status"));
    name = "bob";
    name.set("cy");
    name.modify([](std::string& v) { v += "d"; });
    touched = nullptr;
    return log;
}

TEST(OwnValueBefore, AWriteIsToldItsOwnValueBeforeWhenItsStoreWritesAnotherProperty) {
    using Transformed = property::TransformGS<std::string, TouchingTransform>;
    using Checked = property::ValidatingGS<std::string, TouchingCheck, property::OnInvalid::reject>;
    EXPECT_EQ(
        writesWhileTheStoreWritesAnother<Transformed>(),
        (Log{"status:idle->touched by bob", "name:ann->bob", "status:touched by bob->touched by cy",
             "name:bob->cy", "status:touched by cy->touched by cyd", "name:cy->cyd"}));
    EXPECT_EQ(writesWhileTheStoreWritesAnother<Checked>(),
              (Log{"status:idle->checked bob", "name:ann->bob", "status:checked bob->checked cy",
                   "name:bob->cy", "status:checked cy->checked cyd", "name:cy->cyd"}));
}

}  // namespace
