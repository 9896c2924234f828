// An in-place edit made during a batch whose function writes other properties: the batch notes
// each of them as well, and the edited property's own note (made before its store) still records
// the edit when the notes have grown meanwhile, so the batch's end announces every property once.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "property/batch.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using property::Batch;
using property::NotifyingGS;
using property::Property;

TEST(EditWritingOthers, TheEditedPropertyIsAnnouncedOnceWhenItsFunctionWroteManyOthers) {
    Property<std::string, NotifyingGS<std::string>> edited("a");
    std::array<Property<int, NotifyingGS<int>>, 40> others{};
    std::vector<std::string> heard;
    edited.onChange([&](const std::string& v) { heard.push_back(v); });
    int othersHeard = 0;
    for (auto& o : others) {
        o.onChange([&](const int&) { ++othersHeard; });
    }
    {
        Batch batch;
        edited.modify([&](std::string& v) {
            for (std::size_t i = 0; i < others.size(); ++i) {
                others[i] = static_cast<int>(i) + 1;  // each noted, after the edited one
            }
            v += "b";
        });
        EXPECT_TRUE(heard.empty());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"ab"}));
    EXPECT_EQ(othersHeard, 40);
}

}  // namespace
