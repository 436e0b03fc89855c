#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingParser.h"
#include "game/data/tables/VehicleTable.h"

using namespace game;

namespace {

// The built vehicle table and the shipped game setting, as the game loads them.
class ShippedSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream table(std::string(GEARYARD_ASSET_ROOT) + "/Assets/Game/Table/Vehicle.bytes",
                            std::ios::binary);
        ASSERT_TRUE(table) << "the built vehicle table";
        VehicleTable::Parse(std::vector<uint8_t>(std::istreambuf_iterator<char>(table), {}));
        std::ifstream asset(std::string(GEARYARD_SOURCE_DIR) + "/assets/Game/Setting/GameSetting.asset");
        std::stringstream text;
        text << asset.rdbuf();
        SettingParser::Parse("Setting/GameSetting.asset", text.str(), setting);
    }
    void TearDown() override { VehicleTable::Parse(std::vector<uint8_t>{0, 0, 0, 0}); }

    GameSetting setting;
};

}  // namespace

TEST_F(ShippedSettingsTest, AirDropsGiveAnOwnedOrLowerLevelForEveryCar) {
    const int top = VehicleTable::MaximumVehicleLevel();
    for (int best = 1; best <= top; ++best) {
        const int level = setting.GetAirDropRewardCarLevel(best);
        EXPECT_GE(level, 1) << best;
        EXPECT_LE(level, std::max(1, best - 1)) << best;  // a reward, never a free unlock
        EXPECT_NE(VehicleTable::Find(level), nullptr) << best;
    }
}

TEST_F(ShippedSettingsTest, EveryComboHasAFireColourAndAMultiplier) {
    for (int combo = 1; combo <= 500; ++combo) {
        EXPECT_NO_THROW(setting.GetComboFirePathColor(combo)) << combo;
        EXPECT_GE(setting.GetComboCoinRewardMultiplier(combo), 1) << combo;
    }
}

TEST_F(ShippedSettingsTest, TheSaveKeyIsTheOneEveryBuildReads) {
    // Changing it would make every existing save unreadable.
    EXPECT_EQ(setting.saveScrambleKey, GameSetting{}.saveScrambleKey);
}
