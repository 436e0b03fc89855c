#include "game/race/car/CarPace.h"

#include "game/race/RaceFixture.h"

namespace game::test {
namespace {

// The shipped table and settings: a better car drives better, and the computer cars drive a share
// of whatever the player brings.
class CarPaceTest : public RaceFixture {
protected:
    const CarSetting& PlayerAsset() {
        StartRace();
        return player->AssetCarSetting();
    }
};

TEST_F(CarPaceTest, ABetterCarIsQuickerAndTheFirstAndLastCarsBracketTheAssetsFigures) {
    const CarSetting& asset = PlayerAsset();
    const int last = VehicleTable::valueList.back().Id();
    float speed = 0, acceleration = 0;
    for (const VehicleTable::Row& row : VehicleTable::valueList) {
        const float s = CarPace::PlayerForwardSpeed(asset, row.Id());
        const float a = CarPace::PlayerForwardAcceleration(asset, row.Id());
        // The garage's bars are the ratings: a longer bar never drives slower.
        EXPECT_GE(s, speed) << "car " << row.Id();
        EXPECT_GE(a, acceleration) << "car " << row.Id();
        speed = s;
        acceleration = a;
    }
    EXPECT_LT(CarPace::PlayerForwardSpeed(asset, 1), asset.forwardSpeed);
    EXPECT_GT(CarPace::PlayerForwardSpeed(asset, last), asset.forwardSpeed);
    EXPECT_LT(CarPace::PlayerForwardAcceleration(asset, 1), asset.forwardAcceleration);
    EXPECT_GT(CarPace::PlayerForwardAcceleration(asset, last), asset.forwardAcceleration);
}

TEST_F(CarPaceTest, TheRaceGivesThePlayersCarItsRowsAndLeavesTheAssetsNumbersAlone) {
    StartRace();
    const float assetSpeed = player->AssetCarSetting().forwardSpeed;
    for (int level : {1, 12, VehicleTable::MaximumVehicleLevel()}) {
        CarPace::ShapePlayerCar(*player, level);
        EXPECT_FLOAT_EQ(player->CarSettingRef().ForwardSpeed(),
                        CarPace::PlayerForwardSpeed(player->AssetCarSetting(), level))
            << level;
        EXPECT_FLOAT_EQ(player->CarSettingRef().forwardAcceleration,
                        CarPace::PlayerForwardAcceleration(player->AssetCarSetting(), level))
            << level;
        EXPECT_FLOAT_EQ(player->AssetCarSetting().forwardSpeed, assetSpeed) << level;
    }
}

TEST_F(CarPaceTest, EveryComputerCarDrivesBelowThePlayersCarAndTheDifficultyMovesItsShare) {
    StartRace();
    const AiSetting& normal = SettingUtility::NormalLevelAiSetting();
    const AiSetting& bounds = SettingUtility::FirstLevelAiSetting();
    const int best = data->MaxUnlockCarLevel();
    const float mine = player->CarSettingRef().ForwardSpeed();
    for (int above : {-6, 0, 3}) {
        const float easy = CarPace::AiForwardSpeed(normal, bounds.aiDynamicForwardSpeedMinValue, *player,
                                                   best + above, best);
        const float hard = CarPace::AiForwardSpeed(normal, bounds.aiDynamicForwardSpeedMaxValue, *player,
                                                   best + above, best);
        EXPECT_LT(easy, hard) << above;
        // Below the player's car even at the top of the difficulty: a car left behind stays behind
        // unless the player slows, and the ranking never needs a car to pass the player back.
        EXPECT_LT(hard, mine) << above;
    }
    // At the top of the table the stronger car's levels lie below the best car: it still drives
    // like a stronger one.
    EXPECT_GT(
        CarPace::AiForwardSpeed(normal, bounds.aiDynamicForwardSpeedMinValue, *player, best - 1, best, true),
        CarPace::AiForwardSpeed(normal, bounds.aiDynamicForwardSpeedMinValue, *player, best, best));
    // The race's computer cars got exactly that pace, each its own.
    for (const CarEntity* ai : match->AllAiList()) {
        EXPECT_NE(&ai->CarSettingRef(), &SettingUtility::AiCarSetting());
        EXPECT_LT(ai->CarSettingRef().ForwardSpeed(), mine);
    }
    // The first race's cars are slower still.
    EXPECT_LT(CarPace::AiForwardSpeed(bounds, bounds.aiDynamicForwardSpeedMaxValue, *player, best, best),
              CarPace::AiForwardSpeed(normal, bounds.aiDynamicForwardSpeedMinValue, *player, best, best));
}

TEST_F(CarPaceTest, TheFieldAcceleratesWithThePlayersCarAndKeepsUpWithAQuickOne) {
    StartRace();
    const AiSetting& normal = SettingUtility::NormalLevelAiSetting();
    const float difficulty = SettingUtility::FirstLevelAiSetting().aiDynamicForwardSpeedMaxValue;
    const CarSetting& ai = SettingUtility::AiCarSetting();
    float lastAcceleration = 0, lastShare = 0;
    for (int level : {1, 2, 13, 30, 40}) {
        CarPace::ShapePlayerCar(*player, level);
        const CarSetting& mine = player->CarSettingRef();
        const float acceleration = CarPace::AiForwardAcceleration(ai, *player);
        EXPECT_FLOAT_EQ(acceleration / ai.forwardAcceleration,
                        mine.forwardAcceleration / player->AssetCarSetting().forwardAcceleration)
            << level;
        EXPECT_GE(acceleration, lastAcceleration) << level;
        // A share of the player's speed that grows with the car, yet below it for the strongest
        // computer car at the hardest difficulty.
        const float share =
            CarPace::AiForwardSpeed(normal, difficulty, *player, level, level) / mine.ForwardSpeed();
        EXPECT_GE(share, lastShare) << level;
        EXPECT_LT(CarPace::AiForwardSpeed(normal, difficulty, *player, level + 3, level, true),
                  mine.ForwardSpeed())
            << level;
        lastAcceleration = acceleration;
        lastShare = share;
    }
}

}  // namespace
}  // namespace game::test
