/*
 * Drives a computer car's speed during its sprint from the start. Each update moves the forward
 * speed towards the sprint speed, then measures the distance from the start and removes the
 * component once the target is reached.
 */
#include "game/race/car/CarAiStartBoosting.h"

#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadDetector.h"
#include "game/race/road/RoadUtility.h"
#include "game/runtime/common/CommonUtility.h"

namespace game {

void CarAiStartBoosting::OnEntityUpdate(float dt, float) {
    CarEntity* car = Car();
    if (!car) return;
    if (CarMovementProperty* movement = Movement()) {
        // Without save data the normal level's setting applies.
        const GameDataSystem* data = GameDataSystem::Get();
        const AiSetting& setting = data && data->RaceLevel() == 1 ? SettingUtility::FirstLevelAiSetting()
                                                                  : SettingUtility::NormalLevelAiSetting();
        // The sprint is meant against a player's car at its asset's speed: a quicker car meets a
        // quicker sprint, so the field spreads the same way for every car.
        float share = 1;
        // A player car at 25 with an asset speed of 20 gives share 1.25, so a sprint of 40 becomes
        // 50. Without a player car, or with an asset speed of 0, share stays 1 and nothing is
        // divided by zero.
        if (const CarEntity* player = CommonUtility::CurrentRaceLocalPlayerCar();
            player && player->AssetCarSetting().forwardSpeed > 0)
            share = player->CarSettingRef().forwardSpeed / player->AssetCarSetting().forwardSpeed;
        movement->forwardSpeed =
            RaceMath::MoveTowards(movement->forwardSpeed, setting.forwardSpeedWhenStartBoosting * share,
                                  car->CarSettingRef().forwardAcceleration * dt);
    }
    const RoadDetector* detector = Detector();
    const std::vector<RoadEntity*>* roads = CommonUtility::GetCurrentMatchRaceRoads();
    // The speed has already been changed by now; while the road is unknown the sprint simply goes
    // on.
    if (!detector || !detector->CurrentRoadEntity() || !roads) return;
    float distance = 0;
    if (RoadUtility::TryCalculateDistanceBetweenCarAndStart(car, *roads, distance) &&
        distance >= targetDistanceToLastPosition)
        RemoveSelf();
}

}  // namespace game
