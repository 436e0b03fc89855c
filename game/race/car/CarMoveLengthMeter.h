#pragma once

#include "game/race/car/CarComponent.h"

namespace game {

// Adds up how far the car has driven.
class CarMoveLengthMeter final : public CarComponent {
public:
    int ID() const override { return EntityComponentID::CarMoveLengthMeter; }
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
    float MoveLengthTotal() const { return moveLengthTotal; }

private:
    float moveLengthTotal = 0;
};

}  // namespace game
