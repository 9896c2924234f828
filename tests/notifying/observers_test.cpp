// What a notifying property takes as an observer (lambdas, function pointers, std::function,
// move-only and large ones, a null pointer) and what it leaves alone: construction, writes through
// the value's own interface, and the value's own member names.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "property/connection.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "support/notifying.hpp"

namespace {

using property::Connection;
using property::NotifyingGS;
using property::Property;
using test_support::IntProp;
using test_support::Log;
using test_support::recorder;
using test_support::StringProp;

void freeObserver(const int& v) {
    static_cast<void>(v);
}

TEST(NotifyingGS, AcceptsLambdasFunctionPointersAndStdFunction) {
    IntProp p;
    int lambdaSaw = 0;
    int functionSaw = 0;
    p.onWrite([&](const int& v) { lambdaSaw = v; });
    p.onWrite(&freeObserver);
    p.onWrite(freeObserver);
    p.onWrite(std::function<void(const int&)>([&](const int& v) { functionSaw = v; }));
    p.onWrite([&](int v) { functionSaw += v; });  // by value is fine too
    p = 5;
    EXPECT_EQ(lambdaSaw, 5);
    EXPECT_EQ(functionSaw, 10);
}

TEST(NotifyingGS, KeepsMoveOnlyAndLargeObserversIntactAsTheListGrowsAndEndsThemOnce) {
    const auto token = std::make_shared<int>(0);
    std::vector<int> saw;
    {
        IntProp p;
        auto owned = std::make_unique<int>(100);
        p.onWrite([&saw, owned = std::move(owned)](const int& v) { saw.push_back(*owned + v); });
        for (int i = 0; i < 10; ++i) {  // enough to move the entries several times
            const std::array<int, 8> large{i, i, i, i, i, i, i, i};
            p.onWrite([&saw, large, token](const int& v) { saw.push_back(large[7] + v); });
        }
        p.onWrite([](const int& v) { return v; });  // a result is ignored
        p = 1;
        EXPECT_EQ(token.use_count(), 11);
    }
    EXPECT_EQ(saw, (std::vector<int>{101, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(token.use_count(), 1);
}

TEST(NotifyingGS, ANullFunctionPointerConnectsNothing) {
    IntProp p;
    void (*none)(const int&) = nullptr;
    const Connection c = p.onWrite(none);
    EXPECT_FALSE(c);
    EXPECT_FALSE(p.connected(c));
    p = 1;  // calls nothing
    EXPECT_EQ(p, 1);
}

TEST(NotifyingGS, ConstructionIsNotAnnouncedAndPropertiesWithoutObserversJustStore) {
    IntProp p(3);
    p = 4;
    EXPECT_EQ(p, 4);
    StringProp s(std::string("x"));
    s.set(std::string("y"));
    EXPECT_EQ(s.get(), "y");
}

TEST(NotifyingGS, WritesThroughTheValuesOwnInterfaceAreNotAnnounced) {
    StringProp s;
    Log log;
    s.onWrite(recorder<std::string>(log, "s"));
    s.append("bypass");
    std::string& raw = s;
    raw += "!";
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s.get(), "bypass!");
}

/// A value type whose own member names could clash with a getter-setter's internals.
struct Document {
    int run = 0;
    int id = 0;
    int list = 0;
    using List = int;
    void write() { ++run; }
    void announce() { ++run; }
    bool operator==(const Document& other) const { return run == other.run; }
};

TEST(NotifyingGS, LeavesTheValuesOwnMemberNamesVisible) {
    Property<Document, NotifyingGS<Document>> doc;
    Property<Document, NotifyingGS<Document>> changes;
    int calls = 0;
    doc.onWrite([&](const Document&) { ++calls; });
    changes.onChange([&](const Document&) { ++calls; });
    doc.write();
    doc.announce();
    changes.write();
    const decltype(doc)::List list = doc.run;
    EXPECT_EQ(list, 2);
    EXPECT_EQ(changes.run, 1);
    EXPECT_EQ(calls, 0);  // the value's own operations bypass the getter-setter
}

}  // namespace