#pragma once

#include "game/race/car/CarComponent.h"

namespace engine {
class Node;
}

namespace game {

class CarSetting;

// Makes the visible car follow its logical point and leans its model into the steering; letting
// go of the stick at high side speed swings the model back straight along a curve (a drift).
class CarViewMove final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarViewMove; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The model's yaw in degrees, -180..180.
    float SideRotateAngle() const;
    bool IsDrifting() const { return isDrifting; }

private:
    void EndDrift();

    CarSetting* carSetting = nullptr;
    engine::Node* yRotateRoot = nullptr;
    float resetDriftingTimer = 0;
    float resetDriftingStartYRotateAngle = 0;
    bool isDrifting = false;
};

}  // namespace game
