/*
 * Turns minutes of idle income into coins. The rate is the garage's payment per earning interval
 * scaled to a minute, and callers multiply it by a number of minutes.
 */
#include "game/garage/daily/RewardIncome.h"

#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/earnings/IdleCoinEarningSystem.h"

namespace game {

BigInteger RewardIncome::CoinsPerMinute(const GameDataSystem& data) {
    BigInteger perInterval = 0;
    if (const auto* idle = IdleCoinEarningSystem::Get()) {
        perInterval = idle->CurrentCoinEarningAmount();
    } else {
        // Without the idle system the parked cars are added up here; levels of 0 or less and
        // levels without a row add nothing.
        for (int level : data.CarLevelsOnSlot())
            if (const VehicleTable::Row* row = level > 0 ? VehicleTable::Find(level) : nullptr)
                perInterval += NumberUtility::ToBigInteger(row->CoinEarning());
    }
    const float interval = SettingUtility::GameSetting().idleCoinEarningIntervalTime;
    // With 100 coins every 5 seconds this is 100 times 12, or 1200 a minute.
    return interval > 0 ? NumberUtility::Multiply(perInterval, 60.0f / interval) : BigInteger(0);
}

BigInteger RewardIncome::CoinsFor(int minutes, const BigInteger& coinsPerMinute) {
    return minutes > 0 ? BigInteger(coinsPerMinute * minutes) : BigInteger(0);
}

}  // namespace game
