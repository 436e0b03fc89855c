/*
 * Derives the speeds and accelerations of a race from the vehicle table and the settings. A car
 * level becomes a rating from 0 to 1, and the rating picks a factor between those of the slowest
 * and the fastest car. Computer cars are scaled by the player's car's numbers against its asset's,
 * so ShapePlayerCar has to run before theirs are worked out.
 */
#include "game/race/car/CarPace.h"

#include <algorithm>

#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/tables/VehicleTable.h"
#include "game/race/car/CarEntity.h"

namespace game {
namespace {

// With column values 40, 60 and 90, the car with 60 rates (60 - 40) / (90 - 40) = 0.4.
template <class Rating>
float RatingOf(int carLevel, Rating rating) {
    const VehicleTable::Row* row = VehicleTable::Find(carLevel);
    if (!row || VehicleTable::valueList.empty()) return 0.5f;
    int low = rating(VehicleTable::valueList.front());
    int high = low;
    for (const VehicleTable::Row& r : VehicleTable::valueList) {
        low = std::min(low, rating(r));
        high = std::max(high, rating(r));
    }
    // Equal ends would make the division below one by zero.
    if (high == low) return 0.5f;
    return static_cast<float>(rating(*row) - low) / static_cast<float>(high - low);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float CarPace::SpeedRating(int carLevel) {
    return RatingOf(carLevel, [](const VehicleTable::Row& r) { return r.Speed(); });
}

float CarPace::AccelerationRating(int carLevel) {
    return RatingOf(carLevel, [](const VehicleTable::Row& r) { return r.Acceleration(); });
}

// With an asset speed of 50, factors 0.8 and 1.2 and a rating of 0.75, the factor is 1.1 and the
// speed 55.
float CarPace::PlayerForwardSpeed(const CarSetting& asset, int carLevel) {
    return asset.forwardSpeed * Lerp(asset.forwardSpeedFactorOfSlowestCar,
                                     asset.forwardSpeedFactorOfFastestCar, SpeedRating(carLevel));
}

float CarPace::PlayerForwardAcceleration(const CarSetting& asset, int carLevel) {
    return asset.forwardAcceleration * Lerp(asset.forwardAccelerationFactorOfSlowestCar,
                                            asset.forwardAccelerationFactorOfFastestCar,
                                            AccelerationRating(carLevel));
}

void CarPace::ShapePlayerCar(CarEntity& car, int carLevel) {
    CarSetting& setting = car.UseRaceCarSetting();
    setting.forwardSpeed = PlayerForwardSpeed(car.AssetCarSetting(), carLevel);
    setting.forwardAcceleration = PlayerForwardAcceleration(car.AssetCarSetting(), carLevel);
    // The start keeps its shape: the same share of a quicker or slower car.
    if (car.AssetCarSetting().forwardAcceleration > 0)
        setting.beginForwardAcceleration *=
            setting.forwardAcceleration / car.AssetCarSetting().forwardAcceleration;
}

float CarPace::AiForwardSpeed(const AiSetting& setting, float difficultySpeed, const CarEntity& player,
                              int aiCarLevel, int playerBestCarLevel, bool stronger) {
    const float reference = player.AssetCarSetting().forwardSpeed;
    const float playerShare = reference > 0 ? player.CarSettingRef().ForwardSpeed() / reference : 1.0f;
    // Negative when the computer car is below the player's best. If the setting allows 3 levels
    // above, a stronger car counts as at least (1 + 3) / 2 = 2, even at -1 here.
    float levels = static_cast<float>(aiCarLevel - playerBestCarLevel);
    if (stronger)
        levels = std::max(levels, (1 + static_cast<float>(setting.aiCarLevelMostUpperThanPlayer)) / 2);
    // The driven car's place between the slowest and the quickest car, from its speed.
    const CarSetting& asset = player.AssetCarSetting();
    const float span = asset.forwardSpeedFactorOfFastestCar - asset.forwardSpeedFactorOfSlowestCar;
    // A share of 1.1 between factors 0.8 and 1.2 gives 0.75; the clamp holds speeds outside that
    // range to its ends.
    const float rating =
        span > 0 ? std::clamp((playerShare - asset.forwardSpeedFactorOfSlowestCar) / span, 0.0f, 1.0f) : 0.5f;
    // Squaring keeps the fastest-car change small for middling cars: a rating of 0.5 brings a
    // quarter of it. The floor stops a large level gap from pushing the factor below one half.
    const float byLevel = std::max(0.5f, 1 + setting.aiForwardSpeedChangePerLevel * levels +
                                             setting.aiForwardSpeedChangeAtFastestCar * rating * rating);
    return difficultySpeed * setting.aiForwardSpeedScale * playerShare * byLevel;
}

// If the player's car accelerates at 25 against its asset's 20, a computer car's 16 becomes 20.
float CarPace::AiForwardAcceleration(const CarSetting& ai, const CarEntity& player) {
    const float reference = player.AssetCarSetting().forwardAcceleration;
    const float share = reference > 0 ? player.CarSettingRef().forwardAcceleration / reference : 1.0f;
    return ai.forwardAcceleration * share;
}

}  // namespace game
