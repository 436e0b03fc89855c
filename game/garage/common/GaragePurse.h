#pragma once

#include <glm/vec2.hpp>

#include "game/data/numbers/BigInteger.h"

namespace game {

// The garage screen's counters that the windows fly their rewards into; the garage screen is one.
// The rewards are the player's at once; the counters catch up when the icons land.
class GaragePurse {
public:
    virtual void BurstAndGainCoinsAnimation(const BigInteger& coinCount) = 0;
    virtual void BurstAndGainDiamondAnimation(int count) = 0;
    // Diamonds the caller already credited, flying from a point of the screen.
    virtual void ShowDiamondsArriving(int count, glm::vec2 burstOriginPoint) = 0;

protected:
    ~GaragePurse() = default;
};

}  // namespace game
