#pragma once

#include "game/race/car/CarComponent.h"

namespace game {

// Casts a short ray ahead along the road onto the FinishLine layer; reports the car's finish
// once (OnCarReachFinishLine, delivered at once) and goes.
class CarFinishLineDetector final : public CarComponent {
public:
    static constexpr float DefaultDetectDistance = 1;

    int ID() const override { return EntityComponentID::CarFinishLineDetector; }
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
