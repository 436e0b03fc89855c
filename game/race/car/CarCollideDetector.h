#pragma once

#include "game/race/car/CarComponent.h"

namespace engine {
class Node;
}

namespace game {

class CarSetting;

// The player's car breaks every car its body touches: a box the size of its model on the Car
// layer. Each hit boosts the car, breaks the other one and is reported. Runs after every other
// component of the car.
class CarCollideDetector final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarCollideDetector; }
    int Priority() const override { return EntityComponentPriority::Common + 1; }
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    int BreakCount() const { return breakCount; }

private:
    CarSetting* carSetting = nullptr;
    engine::Node* xRoot = nullptr;
    int breakCount = 0;
};

}  // namespace game
