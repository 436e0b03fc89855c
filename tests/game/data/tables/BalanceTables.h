#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game/data/numbers/NumberUtility.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingParser.h"
#include "game/data/tables/AINamesTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/data/tables/TableTestData.h"
#include "game/data/tables/UnitTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"

namespace game::test {

// The setting records the balance works with, read from the asset root like the tables.
struct BalanceSettings {
    GameSetting game;
    AiSetting firstLevelAi;
    AiSetting normalLevelAi;

    static std::string Read(const std::string& name) {
        const std::vector<uint8_t> bytes =
            ReadFileBytes(std::string(GEARYARD_ASSET_ROOT) + "/Assets/Game/Setting/" + name + ".asset");
        return {bytes.begin(), bytes.end()};
    }

    void Load() {
        SettingParser::Parse("GameSetting.asset", Read("GameSetting"), game);
        SettingParser::Parse("FirstLevelAiSetting.asset", Read("FirstLevelAiSetting"), firstLevelAi);
        SettingParser::Parse("NormalLevelAiSetting.asset", Read("NormalLevelAiSetting"), normalLevelAi);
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
        settings.Load();
    }

    static inline BalanceSettings settings;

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
