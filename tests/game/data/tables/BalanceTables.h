#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/data/numbers/NumberUtility.h"
#include "game/data/tables/AINamesTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/data/tables/TableTestData.h"
#include "game/data/tables/UnitTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"

namespace game::test {

// The setting values the balance is made for (assets/README.md lists them for the setting records).
struct IntendedSettings {
    static constexpr float idleCoinEarningIntervalTime = 3;
    static constexpr int firstRaceFixedCoinReward = 2100;
    static constexpr int inShopCarLevelHigherThanQuickBuyCarLevel = 1;
    static constexpr int aiCount = 5;                          // first and normal races
    static constexpr float lowAiLevelSpawnProbability = 0.8f;  // first and normal races
    static constexpr int airDropCarRewardMinLevel = 1;
    struct AirDropConfig {
        int targetMaxUnlockCarLevel;
        int levelLowerThanTargetLevel;
    };
    static inline const std::vector<AirDropConfig> airDropRewardCarLevelConfigs = {{6, 3}, {40, 4}};
    static inline const std::vector<int> completeDestroyAiWhenCombos = {3, 5};
    static inline const std::vector<int> firePathColorConfigCombos = {1, 2, 3, 4, 1000};
    static inline const std::vector<int> comboCoinRewardMultipliers = {1, 2, 3, 4, 5};

    static int AirDropRewardCarLevel(int maxUnlockCarLevel) {
        for (const AirDropConfig& config : airDropRewardCarLevelConfigs) {
            if (config.targetMaxUnlockCarLevel >= maxUnlockCarLevel) {
                return std::max(airDropCarRewardMinLevel,
                                maxUnlockCarLevel - config.levelLowerThanTargetLevel);
            }
        }
        return -1;
    }
};

// Loads the seven tables the build wrote into the asset root.
class BalanceTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AINamesTable::Parse(BuiltTable("AINames"));
        LevelTable::Parse(BuiltTable("Level"));
        UnitTable::Parse(BuiltTable("Unit"));
        VehicleTable::Parse(BuiltTable("Vehicle"));
        VehicleGoldPriceTable::Parse(BuiltTable("VehicleGoldPrice"));
        LuckyWheelCoinTable::Parse(BuiltTable("LuckyWheelCoin"));
        LuckyWheelProbabilityTable::Parse(BuiltTable("LuckyWheelProbability"));
    }

    static BigInteger Big(const std::string& text) { return NumberUtility::ToBigInteger(text); }

    // The coin price of the (n+1)-th purchase of a level: the list entry, then a fixed step per
    // purchase beyond the list.
    static BigInteger Price(int carLevel, int n) {
        const auto& row = *VehicleGoldPriceTable::Find(carLevel);
        const auto& prices = row.BuyPricesList();
        const int k = static_cast<int>(prices.size());
        if (n < k) return Big(prices[static_cast<size_t>(n)]);
        return Big(prices.back()) + Big(row.PriceIncreaseWhenMax()) * (n - k + 1);
    }

    // The cost of the first `count` purchases of a level, in closed form past the list.
    static BigInteger PriceSum(int carLevel, const BigInteger& count) {
        const auto& row = *VehicleGoldPriceTable::Find(carLevel);
        const auto& prices = row.BuyPricesList();
        BigInteger sum = 0;
        BigInteger i = 0;
        for (; i < count && i < prices.size(); ++i) sum += Big(prices[static_cast<size_t>(i)]);
        if (i == count) return sum;
        const BigInteger m = count - prices.size();  // purchases beyond the list: last + step × j, j = 1…m
        return sum + Big(prices.back()) * m + Big(row.PriceIncreaseWhenMax()) * m * (m + 1) / 2;
    }
};

}  // namespace game::test
