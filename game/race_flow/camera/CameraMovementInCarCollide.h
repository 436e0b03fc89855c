#pragma once

#include <glm/vec3.hpp>

#include "game/race_flow/camera/RaceCameraComponent.h"

namespace game {

class CarEntity;

// The close-up on a special combo's crash, on real time while the crash slows the game.
class CameraMovementInCarCollide final : public RaceCameraComponent {
public:
    CameraMovementInCarCollide(CarEntity* localPlayerCar, CarEntity* aiCar)
        : localPlayerCar(localPlayerCar), aiCar(aiCar) {}
    int ID() const override { return EntityComponentID::CameraMovementInCarCollide; }
    void OnComponentAttach() override;
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;
    // Another special combo while the close-up runs: new cars, timer restarted, same point.
    void RefreshTarget(CarEntity* newLocalPlayerCar, CarEntity* newAiCar);

    const glm::vec3& CollidePointOffsetToLocalPlayer() const { return collidePointOffsetToLocalPlayer; }
    float MovementTimer() const { return movementTimer; }

private:
    CarEntity* localPlayerCar = nullptr;
    CarEntity* aiCar = nullptr;
    glm::vec3 collidePointOffsetToLocalPlayer{0.0f};
    float movementTimer = 0;
};

}  // namespace game
