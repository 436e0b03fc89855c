#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/data/tables/BalanceTables.h"

namespace game::test {
namespace {

class BalanceDataTest : public BalanceTablesTest {};

TEST_F(BalanceDataTest, TablesAreBigEnoughAndNumberedFromOne) {
    EXPECT_GE(VehicleTable::valueList.size(), 40u);
    EXPECT_GE(LevelTable::valueList.size(), 61u) << "the last row is the cap, so 61 rows give 60 levels";
    EXPECT_GE(AINamesTable::valueList.size(), 60u);
    EXPECT_EQ(VehicleGoldPriceTable::valueList.size(), VehicleTable::valueList.size());
    for (size_t i = 0; i < VehicleTable::valueList.size(); ++i) {
        EXPECT_EQ(VehicleTable::valueList[i].Id(), int(i) + 1);
        EXPECT_EQ(VehicleGoldPriceTable::valueList[i].Id(), int(i) + 1);
    }
    for (size_t i = 0; i < LevelTable::valueList.size(); ++i)
        EXPECT_EQ(LevelTable::valueList[i].Id(), int(i) + 1);
    EXPECT_EQ(VehicleTable::MaximumVehicleLevel(), int(VehicleTable::valueList.size()));
}

TEST_F(BalanceDataTest, DriverNamesAreDistinctAndShowable) {
    std::set<std::string> names;
    for (const auto& row : AINamesTable::valueList) {
        EXPECT_FALSE(row.Name().empty()) << row.Id();
        EXPECT_LE(row.Name().size(), 20u) << row.Name();
        names.insert(row.Name());
    }
    EXPECT_EQ(names.size(), AINamesTable::valueList.size());
}

TEST_F(BalanceDataTest, UnitsReachFarPastAnyReachableNumber) {
    const auto& units = UnitTable::valueList;
    std::set<std::string> suffixes;
    for (size_t i = 0; i < units.size(); ++i) {
        // Both formatters must agree: one walks positions, the other looks up ids.
        EXPECT_EQ(units[i].Id(), int(i));
        if (i > 0) {
            EXPECT_FALSE(units[i].Unit().empty()) << i;
        }
        suffixes.insert(units[i].Unit());
    }
    EXPECT_EQ(units.at(0).Unit(), "");
    EXPECT_EQ(suffixes.size(), units.size());
    // A generous ceiling on any balance: a full garage of the best car paying for ten years,
    // beyond the dearest price in the tables.
    BigInteger ceiling = Big(VehicleTable::valueList.back().CoinEarning()) * 12 * 20 * 60 * 24 * 3650;
    for (const auto& row : VehicleGoldPriceTable::valueList)
        ceiling = std::max(ceiling, Price(row.Id(), 1000));
    ceiling *= BigInteger("1000000000000000000000000000000");  // and 30 more digits
    EXPECT_NO_THROW(NumberUtility::ToUnitString(ceiling)) << ceiling.str().size() << " digits";
    EXPECT_EQ(NumberUtility::ToUnitString(Big("1500")), "1.5K");
    EXPECT_EQ(NumberUtility::ToUnitString(Big("2000000")), "2M");
}

TEST_F(BalanceDataTest, CarRowsAreCompleteAndImproveWithLevel) {
    const auto& cars = VehicleTable::valueList;
    const auto& top = cars.back();
    for (size_t i = 0; i < cars.size(); ++i) {
        const auto& car = cars[i];
        SCOPED_TRACE("car level " + std::to_string(car.Id()));
        EXPECT_FALSE(car.Icon().empty());
        EXPECT_FALSE(car.Model().empty());
        EXPECT_GT(car.Speed(), 0);
        EXPECT_GT(car.Acceleration(), 0);
        EXPECT_LE(car.Speed(), top.Speed());
        EXPECT_LE(car.Acceleration(), top.Acceleration());
        EXPECT_GT(car.DiamondPrice(), 0);
        // Ten minutes at most: the offline window's doubling stays a few minutes of income, like
        // every other rewarded advertisement.
        EXPECT_GE(car.OfflineCoinEarningMaxSeconds(),
                  settings.game.offlineEarningCanGetWhenLeaveGameAtLeastSeconds);
        EXPECT_LE(car.OfflineCoinEarningMaxSeconds(), 600);
        EXPECT_GT(Big(car.CoinEarning()), 0);
        EXPECT_GT(Big(car.CollideCoinEarning()), 0);
        EXPECT_GT(Big(car.OverTakeOrFinishRaceCoinEarning()), 0);
        EXPECT_GE(Big(car.MergeExpReward()), car.Id() == 1 ? 0 : 1);
        if (i == 0) continue;
        const auto& below = cars[i - 1];
        EXPECT_GE(car.Speed(), below.Speed());
        EXPECT_GE(car.Acceleration(), below.Acceleration());
        EXPECT_GE(car.OfflineCoinEarningMaxSeconds(), below.OfflineCoinEarningMaxSeconds());
        EXPECT_GT(Big(car.MergeExpReward()), Big(below.MergeExpReward()));
        EXPECT_GT(Big(car.CollideCoinEarning()), Big(below.CollideCoinEarning()));
        EXPECT_GT(Big(car.OverTakeOrFinishRaceCoinEarning()), Big(below.OverTakeOrFinishRaceCoinEarning()));
        // One merged car earns more than the two it came from, so merging always pays.
        EXPECT_GT(Big(car.CoinEarning()), 2 * Big(below.CoinEarning()));
    }
}

TEST_F(BalanceDataTest, PricesAndEarningsGrowTogether) {
    const auto& cars = VehicleTable::valueList;
    for (size_t i = 1; i < cars.size(); ++i) {
        const int level = cars[i].Id();
        SCOPED_TRACE("car level " + std::to_string(level));
        const double earningRatio =
            NumberUtility::Division(Big(cars[i].CoinEarning()), Big(cars[i - 1].CoinEarning()));
        const double priceRatio = NumberUtility::Division(Price(level, 0), Price(level - 1, 0));
        // Prices run a little ahead of earnings, so every level takes somewhat longer than the last,
        // but never so far ahead that progress stalls.
        EXPECT_GE(priceRatio, earningRatio * 0.98);
        EXPECT_LE(priceRatio, earningRatio * 1.35);
    }
}

TEST_F(BalanceDataTest, PricesRiseWithEveryPurchaseAndSellingNeverPaysMoreThanBuying) {
    for (const auto& row : VehicleGoldPriceTable::valueList) {
        const int level = row.Id();
        SCOPED_TRACE("car level " + std::to_string(level));
        ASSERT_FALSE(row.BuyPricesList().empty());
        EXPECT_GT(Big(row.PriceIncreaseWhenMax()), 0);
        for (int n = 0; n < 60; ++n) {
            const BigInteger paid = Price(level, n);
            EXPECT_GT(Price(level, n + 1), paid) << "purchase " << n + 2;
            // A car sells for half the price of the next one of its level.
            EXPECT_LE(Price(level, n + 1) / 2, paid) << "purchase " << n + 1;
        }
        // Nor does buying 2^k cars of this level, merging them up k times and selling the result,
        // even for a fresh player who has never bought the higher level.
        const int top = VehicleTable::MaximumVehicleLevel();
        for (int k = 1; level + k <= top; ++k) {
            const BigInteger count = BigInteger(1) << k;
            EXPECT_LT(Price(level + k, 0) / 2, PriceSum(level, count)) << "merged up " << k << " levels";
        }
    }
}

TEST_F(BalanceDataTest, PlayerLevelsCostMoreExperienceAndPayRewards) {
    const auto& levels = LevelTable::valueList;
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        SCOPED_TRACE("player level " + std::to_string(level.Id()));
        EXPECT_GT(Big(level.RequiresExp()), 0);
        EXPECT_GE(Big(level.RewardCoin()), 0);
        EXPECT_GE(level.RewardDiamond(), 0);
        EXPECT_EQ(level.CarSlot(), std::min(12, level.Id() + 3));
        if (i == 0) continue;
        EXPECT_GT(Big(level.RequiresExp()), Big(levels[i - 1].RequiresExp()));
        EXPECT_GE(Big(level.RewardCoin()), Big(levels[i - 1].RewardCoin()));
        EXPECT_GT(level.RewardDiamond(), 0);
    }
}

TEST_F(BalanceDataTest, WeakerComputerCarsAreNeverAboveThePlayerAndStrongerOnesAreAbove) {
    const int top = VehicleTable::MaximumVehicleLevel();
    int highNeeded = 0;
    for (const AiSetting* ai : {&settings.firstLevelAi, &settings.normalLevelAi}) {
        // lowCount rounds half to even, as the match loader does.
        const int lowCount = int(std::nearbyint(ai->lowAiLevelSpawnProbability * float(ai->aiCount)));
        highNeeded = std::max(highNeeded, ai->aiCount - lowCount);
    }
    for (const auto& car : VehicleTable::valueList) {
        const int player = car.Id();
        SCOPED_TRACE("car level " + std::to_string(player));
        for (const auto* values : {&car.LowAiLevelRangeList(), &car.HighAiLevelRangeList()}) {
            ASSERT_EQ(values->size(), 2u);
            EXPECT_LE((*values)[0], (*values)[1]);
            EXPECT_GE((*values)[0], 1);
            EXPECT_LE((*values)[1], top);
        }
        // The weaker cars end at the player's level (the loader leaves the player's own level
        // out, and shares levels when the range is short); seven levels from level 7 on.
        EXPECT_EQ(car.LowAiLevelRangeList()[1], player);
        EXPECT_EQ(car.LowAiLevelRangeList()[0], std::max(1, player - 6));
        const auto& high = car.HighAiLevelRangeList();
        int others = high[1] - high[0] + 1;
        if (player >= high[0] && player <= high[1]) --others;
        EXPECT_GE(others, highNeeded) << high[0] << ".." << high[1];
        EXPECT_GE(high[1], std::min(top, player + 1));
    }
}

TEST_F(BalanceDataTest, QuickBuyOffersWhatTheGuideBuysAndMerges) {
    const auto& cars = VehicleTable::valueList;
    int previous = 1;
    for (const auto& car : cars) {
        SCOPED_TRACE("car level " + std::to_string(car.Id()));
        EXPECT_GE(car.QuickBuyCarLevel(), previous);
        EXPECT_GE(car.QuickBuyCarLevel(), 1);
        EXPECT_LE(car.QuickBuyCarLevel(), car.Id());
        ASSERT_NE(VehicleGoldPriceTable::Find(car.QuickBuyCarLevel()), nullptr);
        previous = car.QuickBuyCarLevel();
    }
    // The guide buys level-1 cars to merge with the first car while the best car is level 1 or
    // 2, and at best car 3 it builds a level-4 car from bought cars of level 1 or 2.
    EXPECT_EQ(VehicleTable::Find(1)->QuickBuyCarLevel(), 1);
    EXPECT_EQ(VehicleTable::Find(2)->QuickBuyCarLevel(), 1);
    EXPECT_LE(VehicleTable::Find(3)->QuickBuyCarLevel(), 2);
    // Its three purchases are paid from the first race's fixed reward.
    EXPECT_LE(PriceSum(1, 3), settings.game.firstRaceFixedCoinReward);
    // The shop always has a coin row: the quick-buy level and the one above it.
    for (const auto& car : cars) {
        const int coinMax = std::min(
            car.QuickBuyCarLevel() + settings.game.inShopCarLevelHigherThanQuickBuyCarLevel, car.Id());
        EXPECT_GE(coinMax, car.QuickBuyCarLevel());
    }
}

TEST_F(BalanceDataTest, LuckyWheelHasSixWinnableSlotsAndCoinsForEveryCar) {
    ASSERT_EQ(LuckyWheelProbabilityTable::valueList.size(), 6u);
    for (const auto& slot : LuckyWheelProbabilityTable::valueList) {
        EXPECT_GT(slot.MediumProbability(), 0) << slot.Id();
        EXPECT_GT(slot.BetterProbability(), 0) << slot.Id();
    }
    // Slot 1 is the gift box; the better odds favour it and the big coin prize (slot 4).
    const auto& slots = LuckyWheelProbabilityTable::valueList;
    EXPECT_GE(slots[1].BetterProbability(), slots[1].MediumProbability());
    EXPECT_GE(slots[4].BetterProbability(), slots[4].MediumProbability());

    ASSERT_EQ(LuckyWheelCoinTable::valueList.size(), VehicleTable::valueList.size());
    BigInteger previous = 0;
    for (const auto& car : VehicleTable::valueList) {
        const auto* prize = LuckyWheelCoinTable::Find(car.Id());
        ASSERT_NE(prize, nullptr) << car.Id();
        EXPECT_GT(Big(prize->BitAmount()), previous) << car.Id();
        EXPECT_LT(Big(prize->BitAmount()), Big(prize->NormalAmount())) << car.Id();
        EXPECT_LT(Big(prize->NormalAmount()), Big(prize->PlentyAmount())) << car.Id();
        previous = Big(prize->BitAmount());
    }
}

TEST_F(BalanceDataTest, AirDropLevelsExistForEveryBestCar) {
    for (const auto& car : VehicleTable::valueList) {
        const int level = settings.game.GetAirDropRewardCarLevel(car.Id());
        EXPECT_GE(level, 1) << car.Id();
        EXPECT_LE(level, car.Id()) << car.Id();
        EXPECT_NE(VehicleTable::Find(level), nullptr) << car.Id();
    }
}

TEST_F(BalanceDataTest, ComboListsFitTheRace) {
    const int cars = std::max(settings.firstLevelAi.aiCount, settings.normalLevelAi.aiCount);
    // A race has that many computer cars to break, so the first complete destruction must come
    // within reach.
    const auto& special = settings.game.completeDestroyAiWhenCombos;
    ASSERT_FALSE(special.empty());
    EXPECT_GE(*std::min_element(special.begin(), special.end()), 1);
    EXPECT_LE(*std::min_element(special.begin(), special.end()), cars);
    // Every combo a race can show has a fire-path colour (from 0 at load) and a multiplier of at least 1.
    for (int combo = 0; combo <= cars * 4; ++combo) {
        EXPECT_NO_THROW(settings.game.GetComboFirePathColor(combo)) << combo;
        EXPECT_GE(settings.game.GetComboCoinRewardMultiplier(combo), 1) << combo;
    }
    // The combo counts the race's hits, one per computer car at most: each of them is worth at
    // least the one before.
    for (int combo = 2; combo <= cars; ++combo) {
        EXPECT_GE(settings.game.GetComboCoinRewardMultiplier(combo),
                  settings.game.GetComboCoinRewardMultiplier(combo - 1))
            << combo;
    }
}

}  // namespace
}  // namespace game::test
