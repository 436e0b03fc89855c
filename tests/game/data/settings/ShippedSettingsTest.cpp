#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/MatchCameraSetting.h"
#include "game/data/settings/SettingParser.h"
#include "game/data/tables/VehicleTable.h"

using namespace game;

namespace {

std::string ReadSourceAsset(const std::string& name) {
    std::ifstream asset(std::string(GEARYARD_SOURCE_DIR) + "/assets/Game/Setting/" + name + ".asset");
    std::stringstream text;
    text << asset.rdbuf();
    return text.str();
}

template <class T>
T ShippedRecord(const std::string& name) {
    T record;
    SettingParser::Parse("Setting/" + name + ".asset", ReadSourceAsset(name), record);
    return record;
}

// The built vehicle table and the shipped game setting, as the game loads them.
class ShippedSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream table(std::string(GEARYARD_ASSET_ROOT) + "/Assets/Game/Table/Vehicle.bytes",
                            std::ios::binary);
        ASSERT_TRUE(table) << "the built vehicle table";
        VehicleTable::Parse(std::vector<uint8_t>(std::istreambuf_iterator<char>(table), {}));
        setting = ShippedRecord<GameSetting>("GameSetting");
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

TEST_F(ShippedSettingsTest, NamesOfTheCarsAroundThePlayerStayReadable) {
    // Labels fade by their distance to the camera, which follows the player's car from up to
    // maxDistanceToTarget behind: a car beside the player must still show its name.
    const MatchCameraSetting camera;
    EXPECT_GT(setting.nameBillboardFadeMinDistance, camera.maxDistanceToTarget + 10);
    EXPECT_GT(setting.nameBillboardFadeMaxDistance, setting.nameBillboardFadeMinDistance);
}

TEST(ShippedCarSettingTest, CurvesStartAndEndWhereTheirAnimationsNeedThem) {
    const auto car = ShippedRecord<CarSetting>("AiCarSetting");
    struct Case {
        const char* name;
        const engine::AnimationCurve& curve;
        float start;
        float end;
    };
    // The start drift is a yaw factor that must come back to straight; the swing back is a yaw
    // factor from the drift angle to straight; the landing is the progress of a tween to level,
    // so it has to end at 1 or the model stays tilted.
    for (const auto& c :
         {Case{"beginDriftAnimationCurve", car.beginDriftAnimationCurve, 0, 0},
          {"resetTowardsDriftingAnimationCurve", car.resetTowardsDriftingAnimationCurve, 1, 0},
          {"carLandShakeAnimationCurve", car.carLandShakeAnimationCurve, 0, 1}}) {
        ASSERT_GE(c.curve.Length(), 2) << c.name;
        EXPECT_FLOAT_EQ(c.curve.Keys().front().time, 0) << c.name;
        EXPECT_FLOAT_EQ(c.curve.Keys().back().time, 1) << c.name;
        EXPECT_FLOAT_EQ(c.curve.Evaluate(0), c.start) << c.name;
        EXPECT_FLOAT_EQ(c.curve.Evaluate(1), c.end) << c.name;
    }
}

TEST(ShippedCarSettingTest, TheStartSprintSpreadsTheComputerCars) {
    const auto car = ShippedRecord<CarSetting>("AiCarSetting");
    // The difficulty bounds come from the first-race record for every race.
    const auto bounds = ShippedRecord<AiSetting>("FirstLevelAiSetting");
    ASSERT_LE(bounds.aiDynamicForwardSpeedMinValue, bounds.aiDynamicForwardSpeedMaxValue);
    for (const char* name : {"FirstLevelAiSetting", "NormalLevelAiSetting"}) {
        SCOPED_TRACE(name);
        const auto ai = ShippedRecord<AiSetting>(name);
        ASSERT_GT(ai.aiCount, 0);
        // A sprint slower than the cruise would hold nobody back and spread nothing.
        EXPECT_GT(ai.forwardSpeedWhenStartBoosting, bounds.aiDynamicForwardSpeedMaxValue);
        // The farthest car starts from rest (cars stand eachAiDistanceAtStartPoint apart from the
        // lead on) and sprints until lead + count × eachAiDistanceInMatch: it has to get past the
        // cruise speed on the way, or every car drives the same and the field stays bunched.
        const float start =
            ai.aiLeadingDistanceAtStart + float(ai.aiCount - 1) * ai.eachAiDistanceAtStartPoint;
        const float end = ai.aiLeadingDistanceAtStart + float(ai.aiCount) * ai.eachAiDistanceInMatch;
        ASSERT_GT(end, start);
        const float reached = std::min(ai.forwardSpeedWhenStartBoosting,
                                       std::sqrt(2 * car.forwardAcceleration * (end - start)));
        EXPECT_GT(reached, bounds.aiDynamicForwardSpeedMinValue);
    }
}
