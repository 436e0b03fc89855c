#pragma once

#include "game/data/numbers/BigInteger.h"

namespace game {

class GameDataSystem;

// Rewards counted in minutes of income: the daily reward and the missions pay what the garage
// earns idle in that many minutes when the player collects.
class RewardIncome {
public:
    // Coins one minute of idle earning pays: the idle system's figure while it runs, else the sum
    // of the parked cars' earnings (no coin rain either way).
    static BigInteger CoinsPerMinute(const GameDataSystem& data);
    // The coins of a number of minutes at that income.
    static BigInteger CoinsFor(int minutes, const BigInteger& coinsPerMinute);
};

}  // namespace game
