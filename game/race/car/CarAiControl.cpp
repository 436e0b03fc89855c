/*
 * Steers a computer car from side to side. On attach it draws whether the car weaves at all, its
 * side speed and its first direction; each update then either counts down a pause or steers fully
 * towards one edge, and hands the result to CarLogicMove.
 */
#include "game/race/car/CarAiControl.h"

#include "engine/core/Engine.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/car/CarLogicMove.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RoadDetector.h"
#include "game/runtime/common/RaceRandom.h"

namespace game {

void CarAiControl::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    engine::Random& random = RaceRandom::Get();
    canSideMove = random.Value() < aiSetting.canSideMoveProbability;
    if (canSideMove)
        if (CarEntity* car = Car())
            car->CarSettingRef().OverrideSideSpeedRatio(
                random.Range(aiSetting.sideMaxSpeedRatioMin, aiSetting.sideMaxSpeedRatioMax));
    // Drawn for a car that holds its line too, though the update uses it only for a weaving one.
    moveDirection = random.Value() > 0.5f ? 1 : -1;
}

void CarAiControl::OnEntityUpdate(float dt, float) {
    if (!canSideMove) return;
    const RoadDetector* detector = Detector();
    const CarMovementProperty* movement = Movement();
    CarEntity* car = Car();
    if (!detector || !movement || !car) return;
    float steering = 0;
    if (waitingCountDown > 0) {
        waitingCountDown -= dt;
    } else {
        steering = static_cast<float>(moveDirection);
        const float x = detector->LocalPositionInRoadSection().x;
        const float v = movement->sideSpeed;
        const CarModelEntity* model = car->LoadedModel();
        const float h = model ? model->CarWidth() / 2 : 1.0f;
        const float edge = SettingUtility::GameSetting().RoadHalfWidth() - EdgeTurnTolerance;
        engine::Random& random = RaceRandom::Get();
        // Looks one frame ahead with the car's outer side. With edge 4.95, h 1, v 4 and dt 0.05
        // the car turns once x passes 3.75. Steering keeps the old direction for this frame; the
        // pause starts with the next.
        if (moveDirection > 0 && x + h + v * dt > edge) {
            moveDirection = -1;
            waitingCountDown = random.Range(aiSetting.waitingAtEdgeMinTime, aiSetting.waitingAtEdgeMaxTime);
        } else if (moveDirection < 0 && x - h - v * dt < -edge) {
            moveDirection = 1;
            waitingCountDown = random.Range(aiSetting.waitingAtEdgeMinTime, aiSetting.waitingAtEdgeMaxTime);
        }
    }
    if (auto* move = ownerEntity->GetComponent<CarLogicMove>(EntityComponentID::CarLogicMove))
        move->MoveSide(steering);
}

}  // namespace game
