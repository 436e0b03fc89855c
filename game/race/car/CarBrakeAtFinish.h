#pragma once

#include "game/race/car/CarComponent.h"

namespace game {

class CarSetting;

// Past the finish line: takes the car's movement over and brakes it to a stop along the road,
// turning its model to the stop angle as it stands.
class CarBrakeAtFinish final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarBrakeAtFinish; }
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    float BrakeTime() const { return brakeTime; }

private:
    CarSetting* carSetting = nullptr;
    float brakeTime = 0;
};

}  // namespace game
