// What ending a batch does with an exception from an observer or a computing function, from
// end() and from the destructor, with and without an exception already on its way.

#include <gtest/gtest.h>

#include <stdexcept>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/batch.hpp"
#include "support/notifying.hpp"

namespace {

using property::Batch;
using property::Computed;
using test_support::Log;

using Fixture = test_support::BatchFixture;

TEST(Batch, ObserverExceptionAtTheEndReachesEndAndDropsTheRestWithValuesStored) {
    Fixture f;
    f.b.onChange([](const int&) { throw std::runtime_error("observer"); });
    Batch batch;
    f.a = 3;
    f.b = 4;
    EXPECT_THROW(batch.end(), std::runtime_error);
    EXPECT_EQ(f.sum, 7);                    // recomputed before any observer ran
    EXPECT_EQ(f.log, (Log{"a=3", "b=4"}));  // sum's announcement was dropped
    f.log.clear();
    f.a = 0;  // nothing is left held
    EXPECT_EQ(f.log, (Log{"a=0", "sum=4"}));
}

TEST(Batch, ComputingExceptionAtTheEndKeepsThatValueAnnouncesTheRestAndReachesEnd) {
    Fixture f;
    Computed fussy(
        [](int v) {
            if (v > 100) {
                throw std::range_error("too big");
            }
            return v;
        },
        f.a);
    Batch batch;
    f.a = 500;
    EXPECT_THROW(batch.end(), std::range_error);
    EXPECT_EQ(fussy, 1);
    EXPECT_EQ(f.sum, 502);
    EXPECT_EQ(f.log, (Log{"a=500", "sum=502"}));
}

TEST(Batch, DestructorLetsTheExceptionOutWhenTheScopeEndsNormally) {
    Fixture f;
    f.a.onWrite([](const int&) { throw std::runtime_error("observer"); });
    EXPECT_THROW(
        {
            Batch batch;
            f.a = 2;
        },
        std::runtime_error);
    EXPECT_EQ(f.sum, 4);
}

TEST(Batch, DestructorDuringAnExceptionEndsTheBatchAndLetsThatExceptionCarryOn) {
    Fixture f;
    f.a.onWrite([](const int&) { throw std::runtime_error("observer"); });
    try {
        Batch batch;
        f.a = 2;
        throw std::logic_error("the scope's own");
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "the scope's own");  // no std::terminate
    }
    EXPECT_EQ(f.sum, 4);
    EXPECT_EQ(f.log, (Log{"a=2"}));  // announced up to the observer that threw
}

}  // namespace
