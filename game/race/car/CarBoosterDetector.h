#pragma once

#include "game/race/car/CarComponent.h"

namespace engine {
class Node;
}

namespace game {

class CarSetting;

// Finds the booster under the player's car (a sphere on the Booster layer), uses it up and boosts
// the car; a ramp also throws it into a jump. Nothing is found during a jump.
class CarBoosterDetector final : public CarComponent {
public:
    CarBoosterDetector(engine::Node* checkOriginTrans, CarSetting* carSetting)
        : checkOriginTrans(checkOriginTrans), carSetting(carSetting) {}

    int ID() const override { return EntityComponentID::CarBoosterDetector; }
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    engine::Node* checkOriginTrans = nullptr;
    CarSetting* carSetting = nullptr;
};

}  // namespace game
