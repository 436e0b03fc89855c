/*
 * Keeps the distance and field of view that the chase eases from one frame to the next.
 */
#pragma once

#include "game/data/settings/MatchCameraSetting.h"
#include "game/race_flow/camera/RaceCameraComponent.h"

namespace game {

class CarEntity;

// The chase behind the player's car, pulling back and widening the view with speed.
class CameraMovementInRace final : public RaceCameraComponent {
public:
    explicit CameraMovementInRace(CarEntity* focusCarEntity) : focusCarEntity(focusCarEntity) {}
    int ID() const override { return EntityComponentID::CameraMovementInRace; }
    void OnComponentAttach() override;
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

    float CurrentDistanceToTarget() const { return currentDistanceToTarget; }
    float CurrentFov() const { return currentFov; }

private:
    CarEntity* focusCarEntity = nullptr;
    // A copy taken on attach; a setting changed on the entity later has no effect on a running
    // chase.
    MatchCameraSetting cameraSetting;
    // Distance along the road, before the height above the surface is added.
    float currentDistanceToTarget = 0;
    float currentFov = 60;
};

}  // namespace game
