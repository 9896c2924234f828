// What a scoped connection owns: once its connection has ended or another scoped connection has
// taken it, it owns nothing, and neither `connection()` nor `release()` hands out the handle.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "support/notifying.hpp"

namespace {

using property::Connection;
using property::ScopedConnection;
using test_support::IntProp;

struct OrphanCase {
    const char* name;
    // Makes `s`, which owns a connection of `*p`, own nothing; `other` may take the connection.
    std::function<void(std::unique_ptr<IntProp>& p, ScopedConnection& s, ScopedConnection& other)>
        act;
    bool takenByOther;  // the connection lives on, owned by `other`
};

void PrintTo(const OrphanCase& c, std::ostream* os) {
    *os << c.name;
}

class ScopedConnectionLeftOwningNothing : public ::testing::TestWithParam<OrphanCase> {};

TEST_P(ScopedConnectionLeftOwningNothing, HandsOutNoHandle) {
    const OrphanCase& c = GetParam();
    auto p = std::make_unique<IntProp>();
    ScopedConnection s = p->scopedOnWrite([](const int&) {});
    const Connection handle = s.connection();
    ASSERT_TRUE(handle);
    ScopedConnection other;
    c.act(p, s, other);
    EXPECT_FALSE(s.connection());
    EXPECT_FALSE(s.release());
    s.reset();  // ends nothing
    if (c.takenByOther) {
        EXPECT_TRUE(p->connected(handle));
        EXPECT_EQ(other.connection(), handle);
        EXPECT_EQ(other.release(), handle);
        EXPECT_TRUE(p->connected(handle));
    } else if (p != nullptr) {
        EXPECT_FALSE(p->connected(handle));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScopedConnectionLeftOwningNothing,
    ::testing::Values(
        OrphanCase{"adoptedByAnother",
                   [](std::unique_ptr<IntProp>& p, ScopedConnection& s, ScopedConnection& other) {
                       other = ScopedConnection(*p, s.connection());
                   },
                   true},
        OrphanCase{"movedFrom",
                   [](std::unique_ptr<IntProp>&, ScopedConnection& s, ScopedConnection& other) {
                       other = std::move(s);
                   },
                   true},
        OrphanCase{"disconnectedByHandle",
                   [](std::unique_ptr<IntProp>& p, ScopedConnection& s, ScopedConnection&) {
                       p->disconnect(s.connection());
                   },
                   false},
        OrphanCase{"disconnectedByItsObserver",
                   [](std::unique_ptr<IntProp>& p, ScopedConnection& s, ScopedConnection&) {
                       const Connection handle = s.connection();
                       p->onWrite([&p, handle](const int&) { p->disconnect(handle); });
                       *p = 1;
                   },
                   false},
        OrphanCase{
            "propertyDestroyed",
            [](std::unique_ptr<IntProp>& p, ScopedConnection&, ScopedConnection&) { p.reset(); },
            false},
        OrphanCase{
            "reset",
            [](std::unique_ptr<IntProp>&, ScopedConnection& s, ScopedConnection&) { s.reset(); },
            false}),
    [](const ::testing::TestParamInfo<OrphanCase>& c) { return std::string(c.param.name); });

// A scoped connection kept alive only by the callable of the observer it owns: its reset
// destroys that callable, and so the scoped connection itself, which then must not be touched.
TEST(ScopedConnection, ResetMayDestroyTheScopedConnectionItself) {
    IntProp p;
    struct Holder {
        ScopedConnection kept;
    };
    auto holder = std::make_shared<Holder>();
    Holder* const raw = holder.get();
    int calls = 0;
    raw->kept = p.scopedOnWrite([&calls, h = std::move(holder)](const int&) { ++calls; });
    p = 1;
    raw->kept.reset();  // destroys the holder, and `kept` with it
    p = 2;
    EXPECT_EQ(calls, 1);
}

}  // namespace
