/*
 * Slides the ramp booster from side to side across the road and, once the player's car is near
 * enough along the road, drives it forward as well. Each frame starts from the road data of the
 * ramp's own detector, moves the ramp and carries the detector along, so the two must stay
 * together for the next frame to continue from the new place.
 */
#include "game/race/road/RampBoosterMovement.h"

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/car/CarEntity.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadDetector.h"
#include "game/race/road/RoadUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/common/RaceRandom.h"
#include "game/runtime/components/EntityLogic.h"

namespace game {

void RampBoosterMovement::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    // The first direction is drawn from the race's generator: 1 moves along the road's right, -1
    // along its left.
    moveDirection = RaceRandom::Get().Value() > 0.5f ? 1 : -1;
}

void RampBoosterMovement::OnEntityUpdate(float dt, float) {
    const CarEntity* player = CommonUtility::CurrentRaceLocalPlayerCar();
    const RoadDetector* playerDetector =
        player ? player->GetComponent<RoadDetector>(EntityComponentID::RoadDetector) : nullptr;
    RoadDetector* own = ownerEntity->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
    engine::Node* node = ownerEntity->CachedTransform();
    if (!playerDetector || !own || !own->DetectorTransform() || !node) return;
    // Still behind the loading screen until the cars start: the load takes more or fewer frames
    // depending on what the pools hold, and the race must start from the same ramp either way.
    if (!player->ContainComponent(EntityComponentID::CarLogicMove)) return;
    const GameSetting& setting = SettingUtility::GameSetting();
    // Puts the ramp back on the surface and in line with the road before moving it, so it follows
    // curves and slopes.
    node->SetPosition(own->CurrentRoadSurfacePoint());
    node->SetRotation(RaceMath::LookRotation(own->CurrentRoadForward(), own->CurrentRoadUp()));
    const float x = own->LocalPositionInRoadSection().x;
    const float halfRoad = setting.RoadHalfWidth();
    const float step = setting.rampBoosterSideSpeed * dt;
    // The turn is decided before the step, so the ramp's side stays on the road. With a half width
    // of 6, a ramp 2 wide and a step of 0.1, x = 4.95 would reach 6.05, so it turns and moves left
    // in this same frame.
    if (moveDirection > 0 && x + boosterWidth / 2 + step > halfRoad)
        moveDirection = -1;
    else if (moveDirection < 0 && x - boosterWidth / 2 - step < -halfRoad)
        moveDirection = 1;
    node->SetPosition(node->Position() +
                      own->CurrentRoadRight() * (step * static_cast<float>(moveDirection)));
    // Without this the next frame would put the ramp back where it was.
    own->DetectorTransform()->SetPosition(node->Position());
    own->DetectorTransform()->SetRotation(node->Rotation());
    const std::vector<RoadEntity*>* roads = CommonUtility::GetCurrentMatchAllRoads();
    if (!roads || !playerDetector->CurrentRoadEntity() || !own->CurrentRoadEntity()) return;
    const float distance =
        RoadUtility::CalculateDistanceOnRoadBetweenRoadDetector(playerDetector, own, *roads);
    if (distance <= setting.rampBoosterStartMoveWhenDistanceToLocalPlayerLessThan) {
        // Added to the sideways step, so a near ramp weaves while it advances.
        node->SetPosition(node->Position() +
                          own->CurrentRoadForward() * (setting.rampBoosterForwardSpeed * dt));
        own->DetectorTransform()->SetPosition(node->Position());
    }
}

}  // namespace game
