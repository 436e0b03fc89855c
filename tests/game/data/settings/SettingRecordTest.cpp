/*
 * Checks the small calculations that the setting records offer on top of their stored fields, with
 * records filled by hand so that neither files nor the parser are involved. Lookups by combo or
 * car level are probed at and just beyond the ends of their lists, where they either fall back to
 * a value or throw GameLogicException. ErrorOf turns that exception into text to compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/runtime/systems/GameLogicException.h"

using namespace game;

namespace {

// Returns an empty string when nothing is thrown; exceptions of other types pass through and fail
// the test.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const GameLogicException& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(GameSettingTest, ComboCoinMultiplierFallsBackToOneOutsideTheList) {
    GameSetting s;
    s.comboCoinRewardMultipliers = {2, 3, 5};
    // Combos count from 1, so combo n reads entry n - 1: 1 gives 2 and 3 gives 5, while 0 and 4
    // miss the list. The smallest int is included because subtracting 1 from it would overflow
    // before a range check made on the result.
    for (auto [combo, multiplier] : {std::pair{std::numeric_limits<int>::min(), 1},
                                     {-1, 1},
                                     {0, 1},
                                     {1, 2},
                                     {2, 3},
                                     {3, 5},
                                     {4, 1},
                                     {100, 1}})
        EXPECT_EQ(s.GetComboCoinRewardMultiplier(combo), multiplier) << combo;
}

TEST(GameSettingTest, FirePathColorIsTheFirstConfigAtOrAboveTheCombo) {
    GameSetting s;
    s.firePathColorConfigs = {{2, {1, 0, 0, 1}}, {5, {0, 1, 0, 1}}};
    EXPECT_EQ(s.GetComboFirePathColor(1), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(s.GetComboFirePathColor(2), glm::vec4(1, 0, 0, 1));
    // Combo 3 is past the entry for 2, so the entry for 5 applies; 6 is past both, and here there
    // is no fallback.
    EXPECT_EQ(s.GetComboFirePathColor(3), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(ErrorOf([&] { s.GetComboFirePathColor(6); }), "无法找到合适的火焰路径颜色. combo: 6");
}

TEST(GameSettingTest, AirDropCarLevel) {
    GameSetting s;
    EXPECT_EQ(ErrorOf([&] { s.GetAirDropRewardCarLevel(3); }), "GameSetting 没有添加空投车辆等级配置");
    s.airDropRewardCarLevelConfigs = {{34, 6}};
    s.airDropCarRewardMinLevel = 2;
    // 3 - 6 is negative, so the minimum of 2 applies; 20 - 6 = 14 on the next line is above it.
    EXPECT_EQ(s.GetAirDropRewardCarLevel(3), 2);
    EXPECT_EQ(s.GetAirDropRewardCarLevel(20), 14);
    EXPECT_EQ(s.GetAirDropRewardCarLevel(34), 28);
    // Beyond the last target the last entry applies instead of failing an ad already watched.
    EXPECT_EQ(s.GetAirDropRewardCarLevel(40), 34);
    s.airDropRewardCarLevelConfigs = {{10, 2}, {20, 5}};
    EXPECT_EQ(s.GetAirDropRewardCarLevel(10), 8);
    // Level 11 is past target 10, so the entry for 20 applies and gives 11 - 5 = 6, lower than the
    // 8 that level 10 gets.
    EXPECT_EQ(s.GetAirDropRewardCarLevel(11), 6);
    EXPECT_EQ(s.GetAirDropRewardCarLevel(39), 34);
    // Never above the best car, whatever the minimum says.
    s.airDropCarRewardMinLevel = 5;
    EXPECT_EQ(s.GetAirDropRewardCarLevel(1), 1);
    EXPECT_FLOAT_EQ(GameSetting{}.RoadHalfWidth(), 0);
}

TEST(CarSettingTest, OverridesReplaceTheStoredValues) {
    CarSetting s;
    s.forwardSpeed = 20;
    s.sideMaxSpeedToForwardSpeedRatio = 0.5f;
    EXPECT_EQ(s.ForwardSpeed(), 20);
    EXPECT_EQ(s.CalculateSideMaxSpeed(10), 5);
    s.OverrideForwardSpeed(30);
    s.OverrideSideSpeedRatio(0.1f);
    EXPECT_EQ(s.ForwardSpeed(), 30);
    // The override is kept apart from the stored field, which still holds 20.
    EXPECT_EQ(s.forwardSpeed, 20);
    EXPECT_FLOAT_EQ(s.CalculateSideMaxSpeed(50), 5);
}

TEST(CarSettingTest, SideMaxSpeedNeverDropsBelowOne) {
    CarSetting s;
    // The result is exactly 1 for each of these speeds, even at rest.
    for (float speed : {0.0f, 1.0f, 4.9f}) EXPECT_EQ(s.CalculateSideMaxSpeed(speed), 1) << speed;
}

TEST(AdvertisementSettingTest, DesktopUsesTheAndroidUnits) {
    const AdvertisementSetting s{"k", "ar", "ab", "ir", "ib"};
    EXPECT_EQ(s.Key(), "k");
    EXPECT_EQ(s.RewardKey(), "ar");
    EXPECT_EQ(s.BannerKey(), "ab");
}
