#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/save/PersistenceDataCodec.h"

using namespace game;

namespace {

// The save reads whole numbers by the rule every JSON reader shares: 3.0 is 3, 2.5 is refused
// (and only that key falls back).
TEST(PersistenceDataCodecTest, WholeNumbersFollowTheSharedRule) {
    PersistenceData data;
    std::vector<std::string> repairs;
    ASSERT_TRUE(PersistenceDataCodec::FromJson(
        R"({"raceLevel": 3.0, "diamondCount": 2.5, "giftBoxOnSlotIndexList": [], "slotCarLevels": [2.0]})",
        data, repairs));
    EXPECT_EQ(data.raceLevel, 3);
    EXPECT_EQ(data.diamondCount, PersistenceData{}.diamondCount);
    EXPECT_EQ(data.slotCarLevels[0], 2);
    ASSERT_FALSE(repairs.empty());
    EXPECT_EQ(repairs.front(), "diamondCount: not an integer, default kept");
}

}  // namespace
