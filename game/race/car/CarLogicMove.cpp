/*
 * Steering only sets a side target speed; the frame update then moves both speeds towards their
 * targets and places the detector's node one step further along the road. FollowLogicPoint is a
 * separate step that brings the visible car to that node.
 */
#include "game/race/car/CarLogicMove.h"

#include <cmath>
#include <stdexcept>

#include "engine/scene/Node.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadDetector.h"

namespace game {

void CarLogicMove::MoveSide(float controlPercent) {
    CarMovementProperty* movement = Movement();
    CarEntity* car = Car();
    if (!movement || !car) return;
    // The limit depends on the current forward speed: with a limit of 6, a control of -0.5 asks
    // for -3. The target holds until the next call.
    movement->sideTargetSpeed =
        car->CarSettingRef().CalculateSideMaxSpeed(movement->forwardSpeed) * controlPercent;
}

glm::vec3 CarLogicMove::LogicPosition() const {
    const RoadDetector* detector = Detector();
    if (!detector || !detector->DetectorTransform())
        throw std::logic_error("CarLogicMove 需要 RoadDetector组件");
    return detector->DetectorTransform()->Position();
}

glm::quat CarLogicMove::LogicRotation() const {
    const RoadDetector* detector = Detector();
    if (!detector || !detector->DetectorTransform())
        throw std::logic_error("CarLogicMove 需要 RoadDetector组件");
    return detector->DetectorTransform()->Rotation();
}

void CarLogicMove::FollowLogicPoint(CarEntity& car, float dt) {
    const auto* move = car.GetComponent<CarLogicMove>(EntityComponentID::CarLogicMove);
    engine::Node* node = car.CachedTransform();
    if (!move || !node) return;
    node->SetPosition(move->LogicPosition());
    // The position snaps but the turn is eased: at dt 0.02 the factor is 0.2.
    node->SetRotation(RaceMath::Slerp(node->Rotation(), move->LogicRotation(), dt * 10));
}

void CarLogicMove::ForwardSpeedUpdate(CarMovementProperty& movement, float dt) const {
    // While either boost component is present, forwardSpeed is left alone here.
    if (ownerEntity->ContainComponent(EntityComponentID::CarBoosting) ||
        ownerEntity->ContainComponent(EntityComponentID::CarAiStartBoosting))
        return;
    const CarSetting& setting = Car()->CarSettingRef();
    const float target = setting.ForwardSpeed();
    float step;
    if (movement.forwardSpeed < target)
        step = (ownerEntity->ContainComponent(EntityComponentID::CarViewDriftMovement)
                    ? setting.beginForwardAcceleration
                    : setting.forwardAcceleration) *
               dt;
    else
        step = setting.forwardDeceleration * dt;
    movement.forwardSpeed = RaceMath::MoveTowards(movement.forwardSpeed, target, step);
}

float CarLogicMove::SideSpeedUpdate(CarMovementProperty& movement, const RoadDetector& detector,
                                    float dt) const {
    // Steering has no effect during the drift, and the stored sideSpeed stays as it was.
    if (ownerEntity->ContainComponent(EntityComponentID::CarViewDriftMovement)) return 0;
    const CarSetting& setting = Car()->CarSettingRef();
    const float current = movement.sideSpeed;
    const float target = movement.sideTargetSpeed;
    // The product is zero or negative when steering is released, reversed or starting from rest,
    // and each of these uses the deceleration rate.
    const float rate = target * current <= 0 ? setting.sideSpeedDeceleration : setting.sideSpeedAcceleration;
    float v = RaceMath::MoveTowards(current, target, rate * dt);
    const float x = detector.LocalPositionInRoadSection().x;
    const float h = Car()->HalfWidth();
    const float halfRoad = SettingUtility::GameSetting().RoadHalfWidth();
    // Stop at the edge: the speed becomes the remaining gap, so the car closes in without crossing.
    const bool outward = (v > 0 && x > 0) || (v < 0 && x < 0);
    // With a half road of 5, x 3.9, half width 1, v 8 and dt 0.02, the edge would reach 5.06, so v
    // becomes 0.1. If the car is already over the edge the gap is negative and v points back
    // inward.
    if (outward && std::abs(v * dt + x) + h > halfRoad)
        v = (halfRoad - std::abs(x) - h) * (v > 0 ? 1.0f : -1.0f);
    movement.sideSpeed = v;
    return v;
}

void CarLogicMove::OnEntityUpdate(float dt, float) {
    CarMovementProperty* movement = Movement();
    RoadDetector* detector = Detector();
    // The two speed helpers use the owner and the car without null tests, so both must be known to
    // exist here.
    if (!movement || !detector || !detector->DetectorTransform() || !Car()) return;
    ForwardSpeedUpdate(*movement, dt);
    const float side = SideSpeedUpdate(*movement, *detector, dt);
    engine::Node* point = detector->DetectorTransform();
    // Starting from the surface point, not the node's old position, keeps height errors from
    // adding up.
    point->SetPosition(detector->CurrentRoadSurfacePoint() +
                       detector->CurrentRoadForward() * movement->forwardSpeed * dt +
                       detector->CurrentRoadRight() * side * dt);
    point->SetRotation(RaceMath::LookRotation(detector->CurrentRoadForward(), detector->CurrentRoadUp()));
}

}  // namespace game
