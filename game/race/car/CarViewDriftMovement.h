#pragma once

#include "game/race/car/CarComponent.h"

namespace engine {
class Node;
}

namespace game {

class CarSetting;

// The scripted drift at the start of a race: the model swings out and back along a curve while
// the car accelerates straight ahead; then it hands over to CarViewMove.
class CarViewDriftMovement final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarViewDriftMovement; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    CarSetting* carSetting = nullptr;
    engine::Node* yRotateRoot = nullptr;
    float moveTimer = 0;
};

}  // namespace game
