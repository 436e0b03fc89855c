/*
 * Plays the swing as a timed animation: each update moves the car to its logic point, then sets
 * the model's yaw from a curve over the elapsed share of the duration. The drifting flag is held
 * from attach to detach, and the last step adds CarViewMove before this component removes itself.
 */
#include "game/race/car/CarViewDriftMovement.h"

#include "engine/scene/Node.h"
#include "game/data/settings/CarSetting.h"
#include "game/race/car/CarDriftingFlag.h"
#include "game/race/car/CarLogicMove.h"
#include "game/race/car/CarViewMove.h"
#include "game/race/road/RaceMath.h"

namespace game {

void CarViewDriftMovement::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    if (CarEntity* car = Car()) {
        carSetting = car->GetCarSetting();
        yRotateRoot = car->YRotateRoot();
    }
    CarDriftingFlag::Set(ownerEntity, true);
}

void CarViewDriftMovement::OnComponentDetach() {
    CarDriftingFlag::Set(ownerEntity, false);
    CarComponent::OnComponentDetach();
}

void CarViewDriftMovement::OnEntityUpdate(float dt, float) {
    CarEntity* car = Car();
    if (!car || !carSetting || !yRotateRoot) return;
    moveTimer += dt;
    CarLogicMove::FollowLogicPoint(*car, dt);
    // A duration of zero or less gives t = 1, so the swing ends on its first update; 0.3 s into a
    // 1.2 s animation gives t = 0.25.
    const float t =
        carSetting->beginDriftAnimDuration > 0 ? moveTimer / carSetting->beginDriftAnimDuration : 1.0f;
    yRotateRoot->SetLocalRotation(RaceMath::YawRotation(carSetting->beginDriftAnimationCurve.Evaluate(t) *
                                                        carSetting->beginMaxSideAngle));
    if (t >= 1) {
        car->AddComponent<CarViewMove>();
        RemoveSelf();
    }
}

}  // namespace game
