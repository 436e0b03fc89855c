#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "game/data/tables/BalanceTables.h"

namespace game::test {
namespace {

// An active player, played out on the tables with the game's economy rules: merges any pair,
// buys the cheapest coin offer (per level-1 car it is worth) whenever a slot is free and the coins
// are there, sells leftovers below the quick-buy level when the garage is full, and races (about
// 50 s each, no advertisements) while saving up. Idle coins are paid every interval throughout.
class ProgressionSimulator {
public:
    static constexpr double RaceSeconds = 50;
    static constexpr double ActionSeconds = 1.5;
    static constexpr int HitsPerRace = 3;

    ProgressionSimulator(const BalanceSettings& settings, double maxSeconds)
        : settings(settings), maxSeconds(maxSeconds) {
        topLevel = VehicleTable::MaximumVehicleLevel();
        for (const auto& car : VehicleTable::valueList) {
            earning[car.Id()] = NumberUtility::ToBigInteger(car.CoinEarning());
            mergeExp[car.Id()] = NumberUtility::ToBigInteger(car.MergeExpReward());
        }
        slots.fill(0);
        slots[0] = 1;
        coins = settings.game.firstRaceFixedCoinReward;
        carLevelReachedAt[1] = 0;
        playerLevelReachedAt[1] = 0;
    }

    void Run() {
        while (maxUnlock < topLevel && seconds < maxSeconds) Step();
    }

    const BalanceSettings& settings;
    double maxSeconds;
    double seconds = 0;
    int races = 0;
    std::map<int, double> carLevelReachedAt;
    std::map<int, double> playerLevelReachedAt;
    // Coins per minute of the whole garage's idle earning when each car level was first reached.
    std::map<int, BigInteger> incomePerMinuteAt;
    int maxUnlock = 1;
    int playerLevel = 1;

    BigInteger IncomePerMinute() const {
        BigInteger perInterval = 0;
        for (int level : slots) {
            if (level > 0) perInterval += earning.at(level);
        }
        return perInterval * static_cast<int>(60 / settings.game.idleCoinEarningIntervalTime);
    }

    // The coin price of the next purchase of a level.
    BigInteger CarPrice(int level) const {
        const auto& row = *VehicleGoldPriceTable::Find(level);
        const auto& prices = row.BuyPricesList();
        const int n = purchases.count(level) ? purchases.at(level) : 0;
        const int k = static_cast<int>(prices.size());
        if (n < k) return NumberUtility::ToBigInteger(prices[static_cast<size_t>(n)]);
        return NumberUtility::ToBigInteger(prices.back()) +
               NumberUtility::ToBigInteger(row.PriceIncreaseWhenMax()) * (n - k + 1);
    }

private:
    int UsableSlots() const { return std::min(12, playerLevel + 3); }

    void Advance(double dt) {
        seconds += dt;
        idleTimer += dt;
        while (idleTimer >= settings.game.idleCoinEarningIntervalTime) {
            idleTimer -= settings.game.idleCoinEarningIntervalTime;
            for (int level : slots) {
                if (level > 0) coins += earning.at(level);
            }
        }
    }

    void EarnExp(const BigInteger& gain) {
        exp += gain;
        const int rows = static_cast<int>(LevelTable::valueList.size());
        while (const auto* row = LevelTable::Find(playerLevel)) {
            const BigInteger requirement = NumberUtility::ToBigInteger(row->RequiresExp());
            if (exp < requirement) return;
            if (playerLevel + 1 >= rows) {
                exp = requirement;
                return;
            }
            ++playerLevel;
            exp -= requirement;
            playerLevelReachedAt.emplace(playerLevel, seconds);
            coins += NumberUtility::ToBigInteger(LevelTable::Find(playerLevel)->RewardCoin());
        }
    }

    bool TryMerge() {
        const int usable = UsableSlots();
        for (int level = 1; level < topLevel; ++level) {
            int first = -1;
            for (int i = 0; i < usable; ++i) {
                if (slots[i] != level) continue;
                if (first < 0) {
                    first = i;
                    continue;
                }
                slots[first] = 0;
                slots[i] = level + 1;
                if (level + 1 > maxUnlock) {
                    maxUnlock = level + 1;
                    carLevelReachedAt[maxUnlock] = seconds;
                    incomePerMinuteAt[maxUnlock] = IncomePerMinute();
                }
                EarnExp(mergeExp.at(level + 1));
                Advance(ActionSeconds);
                return true;
            }
        }
        return false;
    }

    void Race() {
        const auto& row = *VehicleTable::Find(maxUnlock);
        // From last place past every computer car and over the line; places count from the first
        // race's car count up.
        const int places = std::min(settings.normalLevelAi.aiCount, settings.firstLevelAi.aiCount);
        coins += NumberUtility::ToBigInteger(row.OverTakeOrFinishRaceCoinEarning()) * (places + 1);
        for (int combo = 1; combo <= HitsPerRace; ++combo) {
            coins += NumberUtility::ToBigInteger(row.CollideCoinEarning()) *
                     settings.game.GetComboCoinRewardMultiplier(combo);
        }
        ++races;
        Advance(RaceSeconds);
    }

    void Step() {
        if (TryMerge()) return;
        const int usable = UsableSlots();
        const int quickBuy = VehicleTable::Find(maxUnlock)->QuickBuyCarLevel();
        const int coinMax =
            std::min(quickBuy + settings.game.inShopCarLevelHigherThanQuickBuyCarLevel, maxUnlock);
        int bestLevel = quickBuy;
        BigInteger bestPrice = CarPrice(quickBuy);
        for (int level = quickBuy + 1; level <= coinMax; ++level) {
            const BigInteger price = CarPrice(level);
            // Cheaper per level-1 car it stands for.
            BigInteger scaled = bestPrice;
            scaled <<= static_cast<unsigned>(level - bestLevel);
            if (price < scaled) {
                bestLevel = level;
                bestPrice = price;
            }
        }
        int empty = -1;
        for (int i = 0; i < usable && empty < 0; ++i) {
            if (slots[i] == 0) empty = i;
        }
        if (empty >= 0 && coins >= bestPrice) {
            coins -= bestPrice;
            ++purchases[bestLevel];
            slots[empty] = bestLevel;
            Advance(1);
            return;
        }
        if (empty < 0) {
            // Full and no pair: sell the lowest car (half its current price) if it is a leftover.
            int lowest = 0;
            for (int i = 1; i < usable; ++i) {
                if (slots[i] < slots[lowest]) lowest = i;
            }
            if (slots[lowest] < quickBuy || usable < 5) {
                coins += CarPrice(slots[lowest]) / 2;
                slots[lowest] = 0;
                Advance(1);
                return;
            }
        }
        BigInteger perInterval = 0;
        for (int level : slots) {
            if (level > 0) perInterval += earning.at(level);
        }
        // A race pays more than waiting when the next car is further off than a few payouts.
        BigInteger shortfall = bestPrice;
        shortfall -= coins;
        perInterval *= 7;
        if (empty < 0 || shortfall > perInterval) {
            Race();
        } else {
            Advance(1);
        }
    }

    int topLevel = 0;
    std::array<int, 12> slots{};
    std::map<int, int> purchases;
    std::map<int, BigInteger> earning;
    std::map<int, BigInteger> mergeExp;
    BigInteger coins;
    BigInteger exp;
    double idleTimer = 0;
};

class ProgressionSimulationTest : public BalanceTablesTest {};

TEST_F(ProgressionSimulationTest, ActivePlayerReachesTheCarLevelsOnTime) {
    ProgressionSimulator sim(settings, 200 * 3600.0);
    sim.Run();

    std::string summary;
    for (int level : {5, 10, 15, 20, 30, 40}) {
        if (!sim.carLevelReachedAt.count(level)) continue;
        char line[64];
        std::snprintf(line, sizeof line, " car%d=%.1fmin", level, sim.carLevelReachedAt[level] / 60);
        summary += line;
    }
    for (int level : {10, 30, 60}) {
        if (!sim.playerLevelReachedAt.count(level)) continue;
        char line[64];
        std::snprintf(line, sizeof line, " player%d=%.1fmin", level, sim.playerLevelReachedAt[level] / 60);
        summary += line;
    }
    RecordProperty("progression", summary);
    std::printf("progression:%s races=%d\n", summary.c_str(), sim.races);

    struct Goal {
        int carLevel;
        double minMinutes;
        double maxMinutes;
    };
    // About 5 minutes to car 5, about half an hour to car 10, a few hours to car 20.
    for (auto [carLevel, minMinutes, maxMinutes] : {Goal{5, 2, 8}, {10, 18, 45}, {20, 120, 300}}) {
        ASSERT_TRUE(sim.carLevelReachedAt.count(carLevel)) << "car " << carLevel << " never reached";
        const double minutes = sim.carLevelReachedAt[carLevel] / 60;
        EXPECT_GE(minutes, minMinutes) << "car " << carLevel;
        EXPECT_LE(minutes, maxMinutes) << "car " << carLevel;
    }
    // No dead end: the last car comes within the run, every level in order.
    EXPECT_EQ(sim.maxUnlock, VehicleTable::MaximumVehicleLevel());
    double previous = 0;
    for (auto [level, at] : sim.carLevelReachedAt) {
        EXPECT_GE(at, previous) << level;
        previous = at;
    }
    EXPECT_GE(sim.playerLevel, 60);
}

// A parachute's cars, counted at their first coin price, against the garage's income when the
// player reached each car level: roughly 3 to 10 minutes of income everywhere.
TEST_F(ProgressionSimulationTest, AParachuteIsWorthAFewMinutesOfIncomeAtEveryLevel) {
    ProgressionSimulator sim(settings, 200 * 3600.0);
    sim.Run();
    const GameSetting& game = settings.game;
    std::string summary;
    for (const auto& [best, income] : sim.incomePerMinuteAt) {
        if (best < game.airDropEnableMinPlayerLevel + 2 || income <= 0) continue;
        const int dropLevel = game.GetAirDropRewardCarLevel(best);
        const BigInteger drop =
            Big(VehicleGoldPriceTable::Find(dropLevel)->BuyPricesList()[0]) * game.airDropCarRewardCount;
        // Tenths of a minute, exact in big integers.
        const double minutes = static_cast<double>(BigInteger(drop * 10 / income)) / 10;
        char line[64];
        std::snprintf(line, sizeof line, " car%d=%.1fmin", best, minutes);
        summary += line;
        EXPECT_GE(minutes, 3) << "car " << best;
        EXPECT_LE(minutes, 10) << "car " << best;
    }
    RecordProperty("parachute", summary);
    std::printf("parachute worth:%s\n", summary.c_str());
}

}  // namespace
}  // namespace game::test
