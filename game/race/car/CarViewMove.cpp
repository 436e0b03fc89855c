/*
 * Follows the logic point every update and then sets the model's yaw in one of two modes. Normally
 * the yaw turns at a limited rate towards a lean taken from the side target speed. When the target
 * drops to about zero while the side speed is still high, the yaw found at that moment is scaled
 * by a curve over a fixed time, and the drifting flag is held until that ends, is interrupted by
 * steering or the component is detached.
 */
#include "game/race/car/CarViewMove.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "game/data/settings/CarSetting.h"
#include "game/race/car/CarDriftingFlag.h"
#include "game/race/car/CarLogicMove.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/car/CarRoadEdge.h"
#include "game/race/road/RaceMath.h"

namespace game {
namespace {
// Side target speeds up to this size, in either direction, count as no steering.
constexpr float kZeroSteering = 0.01f;
}

void CarViewMove::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    if (CarEntity* car = Car()) {
        carSetting = car->GetCarSetting();
        yRotateRoot = car->YRotateRoot();
    }
}

void CarViewMove::OnComponentDetach() {
    // A swing back cut short (finish braking, a break) gives its drifting reason back, or the car
    // would count as drifting, with brake marks and sound, until it is hidden.
    if (isDrifting) EndDrift();
    CarComponent::OnComponentDetach();
}

void CarViewMove::EndDrift() {
    isDrifting = false;
    CarDriftingFlag::Set(ownerEntity, false);
}

float CarViewMove::SideRotateAngle() const {
    return yRotateRoot ? RaceMath::Yaw(yRotateRoot->LocalRotation()) : 0.0f;
}

void CarViewMove::OnEntityUpdate(float dt, float) {
    CarEntity* car = Car();
    if (!car || !carSetting || !yRotateRoot) return;
    CarLogicMove::FollowLogicPoint(*car, dt);
    CarMovementProperty* movement = Movement();
    if (!movement) return;
    const float target = movement->sideTargetSpeed;
    const bool steering = std::abs(target) > kZeroSteering;
    if (!isDrifting) {
        // The target shows what the stick asks for now and sideSpeed how the car still moves, so
        // this holds just after a release at speed. The new swing falls through to the code below
        // and takes its first step in the same update.
        if (!steering &&
            std::abs(movement->sideSpeed) >= carSetting->resetTowardsDriftingEnableWhenSideSpeedGreaterThan) {
            isDrifting = true;
            CarDriftingFlag::Set(ownerEntity, true);
            resetDriftingTimer = 0;
            // The curve multiplies this fixed start yaw, not the current one: from 20 degrees, a
            // curve value of 0.5 gives 10.
            resetDriftingStartYRotateAngle = RaceMath::Yaw(yRotateRoot->LocalRotation());
        } else {
            // Stays zero at the road's edge, so the model turns back straight there although the
            // stick still points outward.
            float wanted = 0;
            // A steer asked for at a higher speed (a boost that has ended) leans no further than
            // full stick does now.
            if (!IsCarTowardsRoadEdgeOutside(car))
                wanted = std::clamp(target / carSetting->CalculateSideMaxSpeed(movement->forwardSpeed), -1.0f,
                                    1.0f) *
                         carSetting->modelMaxSideAngle;
            yRotateRoot->SetLocalRotation(RaceMath::RotateTowards(yRotateRoot->LocalRotation(),
                                                                  RaceMath::YawRotation(wanted),
                                                                  carSetting->modelSideAngleSpeed * dt));
            return;
        }
    } else if (steering) {
        // Steering again ends the swing with the yaw left as it is; the next update leans on from
        // that angle, so the model doesn't jump.
        EndDrift();
        return;
    }
    resetDriftingTimer += dt;
    const float t = carSetting->resetTowardsDriftingDuration > 0
                        ? resetDriftingTimer / carSetting->resetTowardsDriftingDuration
                        : 1.0f;
    yRotateRoot->SetLocalRotation(RaceMath::YawRotation(
        carSetting->resetTowardsDriftingAnimationCurve.Evaluate(t) * resetDriftingStartYRotateAngle));
    if (t >= 1) EndDrift();
}

}  // namespace game
