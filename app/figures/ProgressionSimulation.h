#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/figures/RaceCalibration.h"

namespace app {

// How a simulated player buys cars: only with the quick-buy button, or in the shop, the coin row
// that is cheapest per level-1 car it stands for.
enum class BuyingStyle { QuickBuy, CheapestInShop };

struct SimulatedPlayer {
    std::string name;
    // Takes every rewarded advertisement the game offers, within its limits.
    bool takesRewards = false;
    // Three quarter-hour sessions a day (8:00, 13:00, 20:00), the game closed in between;
    // otherwise non-stop.
    bool casual = false;
    BuyingStyle buying = BuyingStyle::QuickBuy;
};

// The six players the balance is made for: non-stop with every reward, casual with every reward
// and casual with none, each buying both ways.
std::vector<SimulatedPlayer> BalancePlayers();

// One rewarded advertisement: what it added, in minutes of the garage's income at that moment.
struct AdValue {
    std::string kind;  // race, level-up, parachute, offline, wheel, shop car, coin rain, daily
    int carLevel = 0;  // the best car then
    double minutes = 0;
};

struct SimulationResult {
    std::string player;
    // When each car level was first reached: seconds of play and of the calendar.
    std::map<int, double> playSecondsAt, calendarSecondsAt;
    // Minutes of income a plain race paid, by best car level (the mean of its races).
    std::map<int, double> raceMinutesAt;
    std::vector<AdValue> ads;
    // Coins a diamond buys in the shop's best diamond row against coins a diamond brings as a
    // wheel spin, when each car level was reached (1 means they agree).
    std::map<int, double> diamondCarToWheelAt;
    // The garage's income per minute when each car level and each player level was reached.
    std::map<int, double> incomePerMinuteAtCarLevel;
    std::map<int, double> incomePerMinuteAtPlayerLevel;
    double playSeconds = 0, calendarSeconds = 0;
    int races = 0, purchases = 0, adsWatched = 0, wheelSpins = 0, diamondCars = 0;
    int dailyClaims = 0, missionClaims = 0;
    int topLevel = 0;
    bool reachedTop = false;
    // A sample per hour of the calendar and per new car level, for the report's plot.
    struct Sample {
        double calendarHours, playHours;
        int carLevel, playerLevel;
    };
    std::vector<Sample> samples;
};

// Plays one player on the game's tables, settings and economy rules (a save system of its own,
// prices, quick buy, purchases, merges and level-ups by the game's code) for at most
// `maxCalendarSeconds`. A race pays what the race bot earned in real races (`race`). The tables
// and the game setting must be loaded (LoadBalanceData).
SimulationResult Simulate(const SimulatedPlayer& player, const RaceRewardModel& race,
                          double maxCalendarSeconds, uint64_t seed = 1);

// Loads the tables and the game setting of an asset root for the simulation; false with the
// reason when one cannot be read.
bool LoadBalanceData(const std::string& assetsDir, std::string& error);

// The longest level step against its neighbours: the largest ratio of a step's play time to the
// mean of the two steps on each side (1 means even). `atLevel` is the level the step leads to.
double WorstWall(const SimulationResult& result, int& atLevel);
// The same over several runs of one player (other seeds): each step is the median of the runs,
// so a wall is one of the data, not of the moment a prize car happened to land in one run.
// Only the steps to `fromLevel` and above count.
double WorstWall(const std::vector<SimulationResult>& runs, int& atLevel, int fromLevel = 2);

}  // namespace app
