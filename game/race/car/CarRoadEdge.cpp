/*
 * Tells whether a car is at the road's edge and still steering outwards, from its place across the
 * road, its model's width and the side speed asked for. Without any of these the answer is false.
 */
#include "game/race/car/CarRoadEdge.h"

#include <cmath>

#include "game/cars/CarModelEntity.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RoadDetector.h"

namespace game {

bool IsCarTowardsRoadEdgeOutside(const CarEntity* car) {
    if (!car || !SettingUtility::HasGameSetting()) return false;
    const auto* detector = car->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
    const auto* movement = car->GetComponent<CarMovementProperty>(EntityComponentID::CarMovementProperty);
    const CarModelEntity* model = car->LoadedModel();
    if (!detector || !movement || !model) return false;
    const float x = detector->LocalPositionInRoadSection().x;
    // The speed asked for, not the actual one, so steering back inwards ends the state at once.
    const float target = movement->sideTargetSpeed;
    const bool outward = (x > 0 && target > 0) || (x < 0 && target < 0);
    // On a road 10 wide, a car 2 wide counts from 3.9 off the centre, since 3.9 + 1 reaches 5 -
    // 0.1.
    return outward &&
           std::abs(x) + model->CarWidth() / 2 >= SettingUtility::GameSetting().roadWidth / 2 - 0.1f;
}

}  // namespace game
