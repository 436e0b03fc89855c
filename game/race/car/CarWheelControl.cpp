/*
 * Builds one growing pitch angle for all wheels and adds a steering yaw to the front ones. The
 * yaw's target is the opposite of the model's yaw while the car has CarDriftingFlag, and otherwise
 * follows the side target speed; the yaw moves towards it at a limited rate. Updates do nothing
 * while no model is loaded, so the angles stand still until then.
 */
#include "game/race/car/CarWheelControl.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/settings/CarSetting.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/road/RaceMath.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {

void CarWheelControl::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    CarEntity* car = Car();
    if (!car) throw GameLogicException("CarWheelControl 只能附加到 CarEntity 上");
    carYRotateRoot = car->YRotateRoot();
    carSetting = car->GetCarSetting();
}

void CarWheelControl::OnEntityUpdate(float dt, float) {
    CarEntity* car = Car();
    CarMovementProperty* movement = Movement();
    CarModelEntity* model = car ? car->LoadedModel() : nullptr;
    if (!model || !movement || !carSetting) return;
    rotateAngle += carSetting->wheelRotateSpeed * dt;
    const glm::quat spin = RaceMath::PitchRotation(rotateAngle);
    for (engine::Node* wheel : model->RearWheelTransforms())
        if (wheel) wheel->SetLocalRotation(spin);
    const float maxAngle = carSetting->wheelMaxAngle;
    float wanted;
    if (ownerEntity->ContainComponent(EntityComponentID::CarDriftingFlag)) {
        // A model yawed by 15 degrees asks for -15, which keeps the wheels pointing along the
        // road, within the steering limit.
        wanted = std::clamp(-RaceMath::Yaw(carYRotateRoot->LocalRotation()), -maxAngle, maxAngle);
    } else {
        const float max = carSetting->CalculateSideMaxSpeed(movement->forwardSpeed);
        // Maps -max..max to 0..1 and then to the angle range: with max 10, a target of 5 gives t =
        // 0.75, and with maxAngle 30 that is 15 degrees.
        const float t = std::clamp((movement->sideTargetSpeed + max) / (2 * max), 0.0f, 1.0f);
        wanted = -maxAngle + 2 * maxAngle * t;
    }
    // At ten times maxAngle per second, going from straight to full lock takes 0.1 s and from lock
    // to lock 0.2 s.
    frontWheelSideAngle = RaceMath::MoveTowards(frontWheelSideAngle, wanted, maxAngle * 10 * dt);
    // Yaw applied after pitch about the wheel's own axle: (pitch, yaw, 0) in Euler order.
    const glm::quat front = RaceMath::YawRotation(frontWheelSideAngle) * spin;
    for (engine::Node* wheel : model->FrontWheelTransforms())
        if (wheel) wheel->SetLocalRotation(front);
}

}  // namespace game
