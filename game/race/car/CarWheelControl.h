#pragma once

#include "game/race/car/CarComponent.h"

namespace engine {
class Node;
}

namespace game {

class CarSetting;

// Spins the model's wheels at a fixed rate and steers the front ones with the stick (or against
// the drift while drifting).
class CarWheelControl final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarWheelControl; }
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    float RotateAngle() const { return rotateAngle; }
    float FrontWheelSideAngle() const { return frontWheelSideAngle; }

private:
    engine::Node* carYRotateRoot = nullptr;
    CarSetting* carSetting = nullptr;
    float rotateAngle = 0;
    float frontWheelSideAngle = 0;
};

}  // namespace game
