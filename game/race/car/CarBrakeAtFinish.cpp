/*
 * Takes a finished car away from its usual movers at attach and works out how long braking will
 * take. Each update then slows the car, slides the detector's point along the road, makes the car
 * follow that point and turns the model at a rate matched to the braking time.
 */
#include "game/race/car/CarBrakeAtFinish.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "game/data/settings/CarSetting.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadDetector.h"

namespace game {

void CarBrakeAtFinish::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    CarEntity* car = Car();
    if (!car) return;
    carSetting = car->GetCarSetting();
    // These would go on steering, moving or boosting the car against the braking below.
    for (int id :
         {EntityComponentID::CarLogicMove, EntityComponentID::CarViewMove, EntityComponentID::CarInput,
          EntityComponentID::CarBoosterDetector, EntityComponentID::CarWheelControl})
        car->RemoveComponent(id);
    if (CarMovementProperty* movement = Movement()) {
        movement->sideSpeed = 0;
        movement->sideTargetSpeed = 0;
        const float deceleration = carSetting->forwardDecelerationWhenThroughFinishLine;
        // Time to stand still: a speed of 30 at a deceleration of 15 takes 2 s.
        brakeTime = deceleration > 0 ? movement->forwardSpeed / deceleration : 0;
    }
}

void CarBrakeAtFinish::OnEntityUpdate(float dt, float) {
    CarEntity* car = Car();
    RoadDetector* detector = Detector();
    CarMovementProperty* movement = Movement();
    if (!car || !detector || !movement || !carSetting || !detector->DetectorTransform()) return;
    movement->forwardSpeed =
        std::max(0.0f, movement->forwardSpeed - carSetting->forwardDecelerationWhenThroughFinishLine * dt);
    engine::Node* point = detector->DetectorTransform();
    // Starting from the road surface point each frame keeps the car on the road as it bends or
    // climbs.
    point->SetPosition(detector->CurrentRoadSurfacePoint() +
                       detector->CurrentRoadForward() * movement->forwardSpeed * dt);
    point->SetRotation(RaceMath::LookRotation(detector->CurrentRoadForward(), detector->CurrentRoadUp()));
    engine::Node* node = car->CachedTransform();
    node->SetPosition(point->Position());
    // Eases towards the road's direction: at dt = 0.02 it covers a fifth of the remaining turn.
    node->SetRotation(RaceMath::Slerp(node->Rotation(), point->Rotation(), dt * 10));
    const float stop = carSetting->stopAngleYWhenThroughFinishLine;
    // A stop angle of 90 over 2 s turns at 45 degrees a second, so a model that starts straight
    // arrives as the car stops. With no braking time it turns at 360 a second.
    const float rate = brakeTime > 0 ? std::abs(stop) / brakeTime : 360.0f;
    car->YRotateRoot()->SetLocalRotation(
        RaceMath::RotateTowards(car->YRotateRoot()->LocalRotation(), RaceMath::YawRotation(stop), rate * dt));
}

}  // namespace game
