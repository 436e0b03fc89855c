#pragma once

#include "engine/tween/TweenHandle.h"
#include "game/race/car/CarComponent.h"

namespace engine {
class Node;
}

namespace game {

class CarSetting;

// The car model's jump off a ramp: it rises nose up, falls back nose down and settles with a
// short shake. The logical point stays on the road; only the model's pitch node moves.
class CarRampBoosterJump final : public CarComponent {
public:
    enum class JumpPhase { Up = 0, Down = 1, FinalShake = 2 };

    int ID() const override { return EntityComponentID::CarRampBoosterJump; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    JumpPhase CurrentPhase() const { return currentPhase; }

private:
    void Land();

    engine::Node* xRotateTransform = nullptr;
    CarSetting* carSetting = nullptr;
    JumpPhase currentPhase = JumpPhase::Up;
    float moveTimer = 0;
    engine::TweenHandle landingTween;
};

}  // namespace game
