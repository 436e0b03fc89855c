/*
 * Holds the state of one timed camera blend: the target car, the duration, and the starting pose
 * and field of view.
 */
#pragma once

#include <glm/vec3.hpp>

#include "game/data/settings/MatchCameraSetting.h"
#include "game/race_flow/camera/RaceCameraComponent.h"

namespace game {

class CarEntity;

// The glide from the crash close-up back to the chase position.
class CameraBackToNormalMovement final : public RaceCameraComponent {
public:
    CameraBackToNormalMovement(CarEntity* targetEntity, float movementTime)
        : targetEntity(targetEntity), movementTime(movementTime) {}
    int ID() const override { return EntityComponentID::CameraBackToNormalMovement; }
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    float MovementTimer() const { return movementTimer; }

private:
    CarEntity* targetEntity = nullptr;
    // Copied on attach, so the goal keeps to one setting even if the entity's override changes
    // during the glide.
    MatchCameraSetting cameraSetting;
    float movementTime = 1;
    float movementTimer = 0;
    // Position and directions in the car's space, taken once on attach; they mean nothing in the
    // world until the car transforms them.
    glm::vec3 startLocalPosition{0.0f};
    glm::vec3 startLocalLookDirection{0, 0, 1};
    glm::vec3 startLocalUpDirection{0, 1, 0};
    float startFov = 60;
};

}  // namespace game
