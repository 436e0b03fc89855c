/*
 * Drives a computer car's forward speed towards the start-boost speed each frame, then measures
 * its distance from the start and removes itself once that reaches the target given at
 * construction. Speed goes through the shared CarMovementProperty, so the car keeps what it has
 * gained when the component goes.
 */
#include "game/race/car/CarAiStartBoosting.h"

#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/SettingUtility.h"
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
        const GameDataSystem* data = GameDataSystem::Get();
        // Race level 1 has its own AI setting; without save data the normal one applies.
        const AiSetting& setting = data && data->RaceLevel() == 1 ? SettingUtility::FirstLevelAiSetting()
                                                                  : SettingUtility::NormalLevelAiSetting();
        movement->forwardSpeed =
            RaceMath::MoveTowards(movement->forwardSpeed, setting.forwardSpeedWhenStartBoosting,
                                  car->CarSettingRef().forwardAcceleration * dt);
    }
    const RoadDetector* detector = Detector();
    const std::vector<RoadEntity*>* roads = CommonUtility::GetCurrentMatchRaceRoads();
    // With no road under the car yet the distance can't be measured, so the sprint simply goes on.
    if (!detector || !detector->CurrentRoadEntity() || !roads) return;
    float distance = 0;
    if (RoadUtility::TryCalculateDistanceBetweenCarAndStart(car, *roads, distance) &&
        distance >= targetDistanceToLastPosition)
        RemoveSelf();
}

}  // namespace game
