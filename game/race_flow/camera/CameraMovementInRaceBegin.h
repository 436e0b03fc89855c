#pragma once

#include "game/race_flow/camera/RaceCameraComponent.h"

namespace game {

class CarEntity;

// The opening sweep: from close and high over the car to the chase position behind it.
class CameraMovementInRaceBegin final : public RaceCameraComponent {
public:
    explicit CameraMovementInRaceBegin(CarEntity* targetEntity) : targetEntity(targetEntity) {}
    int ID() const override { return EntityComponentID::CameraMovementInRaceBegin; }
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    float MovementTimer() const { return movementTimer; }

private:
    CarEntity* targetEntity = nullptr;
    float movementTimer = 0;
};

}  // namespace game
