#pragma once

#include "engine/tween/TweenHandle.h"
#include "game/race_flow/camera/RaceCameraComponent.h"

namespace engine {
class GameEventArgs;
}

namespace game {

// Shakes the race camera whenever the player breaks a car.
class CameraCollideShake final : public RaceCameraComponent {
public:
    int ID() const override { return EntityComponentID::CameraCollideShake; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

    bool IsShaking() const { return shake.IsActive(); }

private:
    void OnCarCollide(const engine::GameEventArgs& e);

    engine::TweenHandle shake;
};

}  // namespace game
