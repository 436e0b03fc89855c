#pragma once

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

// Slides the ramp booster from one road edge to the other, and runs it ahead along the road
// while the player's car is near.
class RampBoosterMovement final : public EntityComponentBase {
public:
    explicit RampBoosterMovement(float boosterWidth) : boosterWidth(boosterWidth) {}

    int ID() const override { return EntityComponentID::RampBoosterMovement; }
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    int MoveDirection() const { return moveDirection; }

private:
    float boosterWidth = 2;
    int moveDirection = 1;
};

}  // namespace game
