#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "game/data/tables/BalanceTables.h"

namespace game::test {
namespace {

// How a simulated player plays.
struct PlayStyle {
    // Takes every advertisement reward the game offers: tripled race coins, the coin rain
    // whenever it has run out, every parachute, the tripled level-up and offline rewards, and one
    // free shop car per session. Each advertisement takes AdSeconds of the session.
    bool takesRewards = false;
    // Plays sessions of SessionSeconds at these hours of every day; the game is closed between
    // them and pays its capped offline earnings at the next start. Empty: plays non-stop.
    std::vector<double> sessionStartHours;
};

// A player, played out on the tables with the game's economy rules: merges any pair, buys the
// cheapest coin offer (per level-1 car it is worth) whenever a slot is free and the coins are
// there, sells leftovers below the quick-buy level when the garage is full, and races (about
// 50 s each) while saving up. Idle coins are paid every interval while the game runs.
class ProgressionSimulator {
public:
    static constexpr double RaceSeconds = 50;
    static constexpr double ActionSeconds = 1.5;
    static constexpr double AdSeconds = 30;
    static constexpr double SessionSeconds = 15 * 60;
    static constexpr int HitsPerRace = 3;

    ProgressionSimulator(const BalanceSettings& settings, double maxSeconds, PlayStyle style = {})
        : settings(settings), maxSeconds(maxSeconds), style(std::move(style)) {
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
        if (style.sessionStartHours.empty()) {
            while (maxUnlock < topLevel && seconds < maxSeconds) Step();
            return;
        }
        // Sessions by the calendar; `seconds` is the time since the first start.
        const double first = style.sessionStartHours.front() * 3600;
        for (int day = 0; maxUnlock < topLevel && seconds < maxSeconds; ++day) {
            for (double hour : style.sessionStartHours) {
                const double start = day * 86400.0 + hour * 3600 - first;
                if (start > 0) Offline(start - seconds);
                seconds = std::max(seconds, start);
                // The day's first session opens the shop.
                if (hour == style.sessionStartHours.front()) shopAdTaken = false;
                const double end = start + SessionSeconds;
                while (maxUnlock < topLevel && seconds < end) Step();
                if (maxUnlock >= topLevel || seconds >= maxSeconds) return;
            }
        }
    }
    double Days() const { return seconds / 86400; }

    const BalanceSettings& settings;
    double maxSeconds;
    PlayStyle style;
    double seconds = 0;
    int ads = 0;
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
        parachuteTimer -= dt;
        while (idleTimer >= settings.game.idleCoinEarningIntervalTime) {
            idleTimer -= settings.game.idleCoinEarningIntervalTime;
            BigInteger payout = 0;
            for (int level : slots) {
                if (level > 0) payout += earning.at(level);
            }
            if (rainSeconds > 0) payout *= settings.game.idleCoinRainMultiple;
            coins += payout;
            rainSeconds -= settings.game.idleCoinEarningIntervalTime;
        }
    }

    void WatchAd() {
        ++ads;
        Advance(AdSeconds);
    }

    // The game was closed this long: the offline earnings window at the next start.
    void Offline(double away) {
        if (away < settings.game.offlineEarningCanGetWhenLeaveGameAtLeastSeconds) return;
        const double cap = VehicleTable::Find(maxUnlock)->OfflineCoinEarningMaxSeconds();
        BigInteger perInterval = 0;
        for (int level : slots) {
            if (level > 0) perInterval += earning.at(level);
        }
        BigInteger earned = perInterval / 3 * static_cast<int>(std::min(away, cap));
        if (style.takesRewards) {
            earned *= settings.game.offlineEarningWatchAdMultiple;
            coins += earned;
            WatchAd();
        } else {
            coins += earned;
        }
    }

    // Queued reward cars land on free slots.
    void LandQueuedCars() {
        const int usable = UsableSlots();
        for (int i = 0; i < usable && !queue.empty(); ++i) {
            if (slots[i] != 0) continue;
            slots[i] = queue.front();
            queue.erase(queue.begin());
        }
    }

    // The rewards an advertisement taker collects whenever they are on offer; true when it
    // watched one.
    bool TakeRewards(int coinMax) {
        if (!style.takesRewards) return false;
        if (rainSeconds <= 0) {
            WatchAd();
            rainSeconds = settings.game.idleCoinRainMultipleEarningDuration;
            return true;
        }
        if (playerLevel >= settings.game.airDropEnableMinPlayerLevel && parachuteTimer <= 0) {
            WatchAd();
            const int level = settings.game.GetAirDropRewardCarLevel(maxUnlock);
            for (int i = 0; i < settings.game.airDropCarRewardCount; ++i) queue.push_back(level);
            parachuteTimer = settings.game.airDropSpawnWhenHaveClicked;
            return true;
        }
        if (!shopAdTaken && coinMax > 1) {
            shopAdTaken = true;
            WatchAd();
            queue.push_back(coinMax);
            return true;
        }
        return false;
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
            BigInteger reward = NumberUtility::ToBigInteger(LevelTable::Find(playerLevel)->RewardCoin());
            if (style.takesRewards) {
                reward *= 3;
                ++ads;
                seconds += AdSeconds;  // paid time, no payouts counted for it
            }
            coins += reward;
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
        BigInteger raceCoins =
            NumberUtility::ToBigInteger(row.OverTakeOrFinishRaceCoinEarning()) * (places + 1);
        for (int combo = 1; combo <= HitsPerRace; ++combo) {
            raceCoins += NumberUtility::ToBigInteger(row.CollideCoinEarning()) *
                         settings.game.GetComboCoinRewardMultiplier(combo);
        }
        coins += raceCoins;
        ++races;
        Advance(RaceSeconds);
        if (style.takesRewards) {
            coins += raceCoins * (settings.game.raceCompleteWatchAdCoinMultiple - 1);
            WatchAd();
        }
    }

    void Step() {
        LandQueuedCars();
        if (TryMerge()) return;
        const int usable = UsableSlots();
        const int quickBuy = VehicleTable::Find(maxUnlock)->QuickBuyCarLevel();
        const int coinMax =
            std::min(quickBuy + settings.game.inShopCarLevelHigherThanQuickBuyCarLevel, maxUnlock);
        if (TakeRewards(coinMax)) return;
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
    std::vector<int> queue;
    double rainSeconds = 0;
    double parachuteTimer = 0;
    bool shopAdTaken = false;
    std::map<int, BigInteger> earning;
    std::map<int, BigInteger> mergeExp;
    BigInteger coins;
    BigInteger exp;
    double idleTimer = 0;
};

class ProgressionSimulationTest : public BalanceTablesTest {};

TEST_F(ProgressionSimulationTest, ActivePlayerReachesTheCarLevelsOnTime) {
    ProgressionSimulator sim(settings, 1000 * 3600.0);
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

// The three players the curve is tuned for, with the real rules and data: a non-stop player
// with and without advertisements, and a casual one (three quarter-hour sessions a day,
// offline earnings in between) who takes every advertisement reward or none.
TEST_F(ProgressionSimulationTest, NonStopAndCasualPlayersReachTheLastCarOnTime) {
    const std::vector<double> casualDay{8, 13, 20};
    struct Case {
        const char* name;
        PlayStyle style;
        double minDays, maxDays;
    };
    const Case cases[] = {
        {"non-stop", {false, {}}, 30.0 / 24, 1e9},
        {"non-stop with ads", {true, {}}, 30.0 / 24, 1e9},
        {"casual with ads", {true, casualDay}, 30, 1e9},
        {"casual without ads", {false, casualDay}, 0, 90},
    };
    std::string summary;
    for (const Case& c : cases) {
        ProgressionSimulator sim(settings, 400 * 86400.0, c.style);
        sim.Run();
        char line[200];
        std::snprintf(line, sizeof line,
                      " [%s: car40 day %.1f (%.1f h), car20/30/35 day %.1f/%.1f/%.1f, ads %d]", c.name,
                      sim.Days(), sim.seconds / 3600, sim.carLevelReachedAt[20] / 86400,
                      sim.carLevelReachedAt[30] / 86400, sim.carLevelReachedAt[35] / 86400, sim.ads);
        summary += line;
        ASSERT_EQ(sim.maxUnlock, VehicleTable::MaximumVehicleLevel()) << c.name;
        EXPECT_GE(sim.Days(), c.minDays) << c.name;
        EXPECT_LE(sim.Days(), c.maxDays) << c.name;
    }
    RecordProperty("players", summary);
    std::printf("players:%s\n", summary.c_str());
}

// The car prizes of advertisements, counted at the first coin price of their cars, against the
// garage's income when the player reached each car level: a parachute's cars and the shop's
// free car are each worth roughly 3 to 10 minutes of income at every level.
TEST_F(ProgressionSimulationTest, AdCarPrizesAreWorthAFewMinutesOfIncomeAtEveryLevel) {
    ProgressionSimulator sim(settings, 1000 * 3600.0);
    sim.Run();
    const GameSetting& game = settings.game;
    std::string summary;
    for (const auto& [best, income] : sim.incomePerMinuteAt) {
        if (best < game.airDropEnableMinPlayerLevel + 2 || income <= 0) continue;
        const int dropLevel = game.GetAirDropRewardCarLevel(best);
        const BigInteger drop =
            Big(VehicleGoldPriceTable::Find(dropLevel)->BuyPricesList()[0]) * game.airDropCarRewardCount;
        const int shopLevel = std::min(best, VehicleTable::Find(best)->QuickBuyCarLevel() +
                                                 game.inShopCarLevelHigherThanQuickBuyCarLevel);
        const BigInteger shop = Big(VehicleGoldPriceTable::Find(shopLevel)->BuyPricesList()[0]);
        // Tenths of a minute, exact in big integers.
        const double dropMinutes = static_cast<double>(BigInteger(drop * 10 / income)) / 10;
        const double shopMinutes = static_cast<double>(BigInteger(shop * 10 / income)) / 10;
        char line[64];
        std::snprintf(line, sizeof line, " car%d=%.1f/%.1f", best, dropMinutes, shopMinutes);
        summary += line;
        // Whole levels apart, a prize can only be placed within a factor of about 2.4.
        EXPECT_GE(dropMinutes, 2.5) << "parachute at car " << best;
        EXPECT_LE(dropMinutes, 10) << "parachute at car " << best;
        EXPECT_GE(shopMinutes, 2.5) << "shop car at car " << best;
        EXPECT_LE(shopMinutes, 10) << "shop car at car " << best;
    }
    RecordProperty("adCarPrizes", summary);
    std::printf("ad car prizes (parachute/shop, minutes of income):%s\n", summary.c_str());
}

}  // namespace
}  // namespace game::test
