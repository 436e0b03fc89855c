#pragma once

#include "game/race/car/CarComponent.h"

namespace game {

// A computer car's sprint at the start: fast until it is its own distance from the start, which
// spreads the field out ahead of the player.
class CarAiStartBoosting final : public CarComponent {
public:
    explicit CarAiStartBoosting(float targetDistanceToLastPosition)
        : targetDistanceToLastPosition(targetDistanceToLastPosition) {}

    int ID() const override { return EntityComponentID::CarAiStartBoosting; }
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
    float TargetDistanceToLastPosition() const { return targetDistanceToLastPosition; }

private:
    float targetDistanceToLastPosition = 0;
};

}  // namespace game
