/*
 * Plays the garage economy without graphics, on a clock of its own, to measure how fast kinds of
 * players advance. LoadBalanceData must have filled the shared tables and settings first; Simulate
 * then builds one Player and runs it. Each step picks one action by a fixed order of preference,
 * changes the real save data through the game's own rules and passes time with Advance, which also
 * pays the idle income. Reached and Sample note the times that the report and WorstWall use;
 * WorstWall then looks for the level that takes far longer than its neighbours.
 */
#include "app/figures/ProgressionSimulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/FocusEvents.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingParser.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/DailyRewardTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/data/tables/MissionTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/daily/DailyRewardRules.h"
#include "game/garage/daily/RewardIncome.h"
#include "game/garage/missions/MissionSystem.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemFrameModule.h"

namespace app {
namespace {

using game::BigInteger;
using game::GameDataSystem;
using game::GameDataUtility;
using game::NumberUtility;

// A person's pace and the length of what they wait through.
constexpr double kActionSeconds = 1.5;
constexpr double kAdSeconds = 30;
constexpr double kRaceLoadSeconds = 8;  // loading, the countdown and the results screen
constexpr double kSessionSeconds = 15 * 60;
constexpr double kSessionStartHours[] = {8, 13, 20};
// The wheel's prizes as its window shows them (LuckyWheelForm's asset).
constexpr int kWheelGiftBoxes = 3;
// The first amount belongs to sector 3 and the second to sector 5.
constexpr int kWheelDiamonds[] = {5, 20};

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For ratios and forecasts, where the low digits lost from a large amount do not matter.
double ToDouble(const BigInteger& value) { return static_cast<double>(value); }

// One game from the first start to the top car or the time limit. It keeps references to the
// player kind and the race model, so both must outlive it, and Run is meant to be called once, as
// the clocks and results carry on from where they are.
class Player {
public:
    Player(const SimulatedPlayer& kind, const RaceRewardModel& race, double maxCalendar, uint64_t seed)
        : kind(kind), race(race), maxCalendar(maxCalendar), engine(seed), setting(SettingUtility()) {
        engine.AddModule<engine::FocusEvents>(engine::FramePhase::Input);
        engine.AddModule<game::SystemFrameModule>(engine::FramePhase::Game, *entry);
        data = game::SystemEntry::AddSystem(std::make_unique<GameDataSystem>());
        // The save system reads simulated time, so cooldowns and daily limits follow `calendar`
        // and not the real clock. Both clocks are set before the first frame below.
        data->SetClock([this] { return kEpoch + calendar; });
        data->SetLocalDate([this] {
            using namespace std::chrono;
            return year_month_day(floor<days>(sys_seconds(seconds(static_cast<int64_t>(kEpoch + calendar)))));
        });
        engine.Frame(0);  // the save system loads its new record
        data->RepairAgainstTables();
        result.player = kind.name;
        result.topLevel = game::VehicleTable::MaximumVehicleLevel();
        // The guide's first race pays its fixed reward before the garage opens.
        data->IncreaseCoin(setting.firstRaceFixedCoinReward);
        data->IncreaseRaceLevel();
        // The wait for free diamonds starts with the game, so the first ones are due only after a
        // full interval.
        data->SetLastFreeDiamondRewardGainUtcTime(kEpoch);
        parachuteTimer = setting.airDropSpawnWhenNotClicked;
        // Gives level 1 its entries as well; the time from level 1 to level 2 is measured against
        // them.
        Reached(1);
    }
    // `entry` is declared after the engine and so destroyed before it, although a module of the
    // engine was given a reference to it. Shutting down here comes ahead of both.
    ~Player() { engine.Shutdown(); }

    SimulationResult Run() {
        if (!kind.casual) {
            Session(maxCalendar);
        } else {
            for (int day = 0; !Done(); ++day)
                for (double hour : kSessionStartHours) {
                    // Hours count from the first session of the first day: 8, 13 and 20 start at
                    // 0, 5 and 12 hours, and the next day's first at 24.
                    const double start = (day * 24 + hour - kSessionStartHours[0]) * 3600;
                    if (start >= maxCalendar || Done()) break;
                    // The time away is paid before the clock jumps, with the cars left on the
                    // slots at the end of the last session.
                    if (start > calendar) Offline(start - calendar);
                    // The advertisement for the offline reward may already have moved the clock,
                    // so it is raised to the start and never set back.
                    calendar = std::max(calendar, start);
                    Session(std::min(maxCalendar, start + kSessionSeconds));
                }
        }
        result.playSeconds = played;
        result.calendarSeconds = calendar;
        result.reachedTop = data->MaxUnlockCarLevel() >= result.topLevel;
        // The sums become averages here: the coins of a race in minutes of idle income, for each
        // best car level at which races were driven.
        for (auto& [level, sum] : raceMinutesSum)
            result.raceMinutesAt[level] = sum / std::max(1, raceCountAt[level]);
        // A last sample, so that the curve ends at the moment the run ended and not up to an hour
        // earlier.
        Sample();
        return result;
    }

private:
    static const game::GameSetting& SettingUtility() { return game::SettingUtility::GameSetting(); }
    static constexpr double kEpoch = 1798963200.0 + 8 * 3600;  // a Monday, 08:00

    bool Done() const { return data->MaxUnlockCarLevel() >= result.topLevel || calendar >= maxCalendar; }

    // The end is only tested between steps. An action begun just before it is carried through and
    // may run past it.
    void Session(double until) {
        while (!Done() && calendar < until) Step();
    }

    // Base coins per idle interval of everything on the slots.
    BigInteger PerInterval() const {
        // Empty slots hold 0 and add nothing, nor does a level without a table row.
        BigInteger sum = 0;
        for (int level : data->CarLevelsOnSlot())
            if (const auto* row = level > 0 ? game::VehicleTable::Find(level) : nullptr)
                sum += NumberUtility::ToBigInteger(row->CoinEarning());
        return sum;
    }
    double IncomePerMinute() const {
        return ToDouble(PerInterval()) * 60.0 / setting.idleCoinEarningIntervalTime;
    }
    // Notes what an advertisement is worth in minutes of idle income: 6000 coins at 600 a minute
    // count as 10. Without any income there is no measure, and nothing is noted.
    void Value(const char* kind, const BigInteger& coins) {
        const double perMinute = IncomePerMinute();
        if (perMinute <= 0) return;
        result.ads.push_back({kind, data->MaxUnlockCarLevel(), ToDouble(coins) / perMinute});
    }

    // Time passes in the game: idle payouts every interval (doubled in the coin rain), the
    // parachute's and the free diamonds' timers.
    void Advance(double dt) {
        calendar += dt;
        played += dt;
        parachuteTimer -= dt;
        idleTimer += dt;
        const double interval = setting.idleCoinEarningIntervalTime;
        // With an interval of 5 s, 3 s on the timer and 9 s passing, two payouts fall due and 2 s
        // stay for the next call. All of them are paid at the income of the cars now on the slots,
        // so changes to the slots made before the call count for the whole stretch.
        if (idleTimer >= interval) {
            const double payouts = std::floor(idleTimer / interval);
            idleTimer -= payouts * interval;
            BigInteger perInterval = PerInterval();
            // Counts the payouts that fall in the rain: 7 s of rain left at a 5 s interval make
            // 1.4, cut to 1 below. With a multiple of 2, two payouts then bring three times the
            // interval's coins. This needs the rain time from before it is reduced.
            const double rained = std::clamp(rainSeconds / interval, 0.0, payouts);
            BigInteger paid = perInterval * static_cast<int64_t>(payouts);
            paid += perInterval * (setting.idleCoinRainMultiple - 1) * static_cast<int64_t>(rained);
            data->IncreaseCoin(paid);
        }
        rainSeconds = std::max(0.0, rainSeconds - dt);
        // Delivers the save's queued events now and then; nothing else runs.
        if (++advances % 64 == 0) engine.Frame(0);
        if (calendar >= nextSample) {
            nextSample += 3600;
            Sample();
        }
    }

    // The time of an advertisement passes like any other, so idle income and timers run on while
    // it plays.
    void WatchAd() {
        ++result.adsWatched;
        Advance(kAdSeconds);
    }

    void Sample() {
        result.samples.push_back(
            {calendar / 3600, played / 3600, data->MaxUnlockCarLevel(), data->PlayerLevel()});
    }

    // Notes the state when a car level is first unlocked. emplace leaves an entry that is already
    // there, so the first time stands.
    void Reached(int level) {
        result.incomePerMinuteAtCarLevel.emplace(level, IncomePerMinute());
        // Above 1, a diamond buys more coins' worth as a car than at the wheel. Without a wheel
        // value there is no ratio.
        if (const double wheel = WheelCoinsPerDiamond(); wheel > 0)
            result.diamondCarToWheelAt.emplace(level, DiamondCoinValue() / wheel);
        result.playSecondsAt.emplace(level, played);
        result.calendarSecondsAt.emplace(level, calendar);
        Sample();
    }

    // The game was closed this long: its offline window at the next start.
    void Offline(double away) {
        // A short absence pays nothing at all, and then no advertisement is offered either.
        if (away < setting.offlineEarningCanGetWhenLeaveGameAtLeastSeconds) return;
        const auto* row = game::VehicleTable::Find(data->MaxUnlockCarLevel());
        const double paid = std::min(away, static_cast<double>(row->OfflineCoinEarningMaxSeconds()));
        // Each second away pays a third of an interval's coins, rounded down before multiplying:
        // 100 per interval give 33 a second, or 118800 for an hour. The seconds are capped by the
        // best car's row.
        const BigInteger earning = PerInterval() / 3 * static_cast<int64_t>(paid);
        data->IncreaseCoin(earning);
        if (kind.takesRewards) {
            // The plain earning is already paid, so the advertisement adds only the rest: a
            // multiple of 3 adds 2 more.
            Value("offline", earning * (setting.offlineEarningWatchAdMultiple - 1));
            data->IncreaseCoin(earning * (setting.offlineEarningWatchAdMultiple - 1));
            WatchAd();
        }
    }

    // The cheapest coins that buy a car of a level now: itself in the shop, or the cars of the
    // best value below it that merge into it.
    BigInteger CheapestCost(int level) const {
        const int coinMax = GameDataUtility::ShopCoinMaxCarLevel();
        BigInteger best = -1;
        for (int k = 1; k <= std::min(level, coinMax); ++k) {
            BigInteger cost = GameDataUtility::CalculateCarPrice(k);
            // Two equal cars merge into one of the next level, so a car takes 2 to the power of
            // the level difference: level 5 out of level 3 costs four level-3 cars. The shift
            // multiplies the price by that.
            cost <<= static_cast<unsigned>(level - k);
            // The negative start marks that no price was found yet; if the loop has no row to try,
            // the result is 0.
            if (best < 0 || cost < best) best = cost;
        }
        return best < 0 ? BigInteger(0) : best;
    }

    void LandQueuedCars() {
        int slot = -1, level = 0;
        // The free slot is looked for first, so the queue is not asked for a car while there is no
        // place to put it.
        while (data->TryFindEmptyCarSlot(slot) && data->TryGetOutNotSpawnedAirDropRewardCarLevel(level))
            data->SetSlotCarLevel(slot, level);
    }

    // `before` is the player level ahead of the merge. Every level passed since is rewarded in
    // turn: from 4 to 6 pays for 5 and 6.
    void CollectLevelUps(int before) {
        for (int level = before + 1; level <= data->PlayerLevel(); ++level) {
            result.incomePerMinuteAtPlayerLevel.emplace(level, IncomePerMinute());
            const auto* row = game::LevelTable::Find(level);
            if (!row) continue;
            const BigInteger coins = NumberUtility::ToBigInteger(row->RewardCoin());
            int multiple = 1;
            if (kind.takesRewards) {
                multiple = setting.levelUpWatchAdMultiple;
                Value("level-up", coins * (multiple - 1));
                WatchAd();
            }
            data->IncreaseCoin(coins * multiple);
            data->IncreaseDiamond(row->RewardDiamond() * multiple);
        }
    }

    bool TryMerge() {
        const int usable = data->TotalMergeSlotCount();
        const auto& slots = data->CarLevelsOnSlot();
        // Looks for the lowest level with two cars. Cars of the top level are left out, as they
        // have nothing to merge into.
        for (int level = 1; level < result.topLevel; ++level) {
            int first = -1;
            for (int i = 0; i < usable; ++i) {
                if (slots[static_cast<size_t>(i)] != level) continue;
                if (first < 0) {
                    first = i;
                    continue;
                }
                // Both are read before the merge is reported, since that can raise them; the
                // comparisons below need the old values.
                const int best = data->MaxUnlockCarLevel(), playerLevel = data->PlayerLevel();
                data->SetSlotCarLevel(first, 0);
                data->SetSlotCarLevel(i, level + 1);
                GameDataUtility::OnMergeCarComplete(level + 1, i);
                CountMission("Merge");
                // Noted before the action's time passes, so the level counts from the moment of
                // the merge.
                if (data->MaxUnlockCarLevel() > best) Reached(data->MaxUnlockCarLevel());
                Advance(kActionSeconds);
                CollectLevelUps(playerLevel);
                return true;
            }
        }
        return false;
    }

    // The coin row of the shop that is the best value per level-1 car, found the way a careful
    // player reads the shop: every row's price against the rows below it.
    int CheapestShopLevel() const {
        const int coinMax = GameDataUtility::ShopCoinMaxCarLevel();
        int best = coinMax;
        BigInteger bestPrice = GameDataUtility::CalculateCarPrice(coinMax);
        for (int level = coinMax - 1; level >= 1; --level) {
            const BigInteger price = GameDataUtility::CalculateCarPrice(level);
            // Compares the present best row with the same car built from this cheaper one. If
            // level 6 costs 1000 and level 4 costs 240, four of them cost 960, so level 4 becomes
            // the best. On a tie the higher row stays, which takes fewer merges.
            BigInteger scaled = price;
            scaled <<= static_cast<unsigned>(best - level);
            if (scaled < bestPrice) {
                best = level;
                // Kept unscaled, because the next rows are scaled to this new best level.
                bestPrice = price;
            }
        }
        return best;
    }

    void Race() {
        // Race income follows the best car unlocked so far, whichever cars stand on the slots.
        const auto* row = game::VehicleTable::Find(data->MaxUnlockCarLevel());
        const double units = race.overTakeOrFinishCount;
        const BigInteger coins =
            NumberUtility::Multiply(NumberUtility::ToBigInteger(row->OverTakeOrFinishRaceCoinEarning()),
                                    static_cast<float>(units)) +
            NumberUtility::Multiply(NumberUtility::ToBigInteger(row->CollideCoinEarning()),
                                    static_cast<float>(race.destroyRewardUnits));
        // Taken before time passes and before anything is paid, so the race is measured against
        // the income at its start.
        const double perMinute = IncomePerMinute();
        if (perMinute > 0) {
            raceMinutesSum[data->MaxUnlockCarLevel()] += ToDouble(coins) / perMinute;
            raceCountAt[data->MaxUnlockCarLevel()] += 1;
        }
        Advance(race.seconds + kRaceLoadSeconds);
        data->IncreaseCoin(coins);
        data->IncreaseRaceLevel();
        // Must come before the race count goes up, because that count picks the measured outcome.
        RaceForMissions();
        ++result.races;
        if (kind.takesRewards) {
            const int extra = setting.raceCompleteWatchAdCoinMultiple - 1;
            Value("race", coins * extra);
            data->IncreaseCoin(coins * extra);
            WatchAd();
        }
    }

    // A wheel spin; `byAd` uses the better odds.
    void Spin(bool byAd) {
        const auto& rows = game::LuckyWheelProbabilityTable::valueList;
        if (rows.size() != 6) return;
        ++result.wheelSpins;
        // The first spin of all always lands on the gift boxes; later ones are drawn.
        int sector = 1;
        if (data->LuckyWheelPlayedCount() > 0) {
            double sum = 0;
            for (const auto& r : rows) sum += byAd ? r.BetterProbability() : r.MediumProbability();
            // Draws a point along the summed weights and walks through them: with weights 10 and
            // 20 first, a point at 25 passes sector 0 with 15 left and stops at sector 1. The last
            // sector takes whatever is left over.
            double x = engine.GetRandom().Value() * sum;
            for (sector = 0; sector < 5; ++sector) {
                const auto& r = rows[static_cast<size_t>(sector)];
                const double w = byAd ? r.BetterProbability() : r.MediumProbability();
                if (x <= w) break;
                x -= w;
            }
        }
        // As the wheel's window does: a new day gives the day's advertisement spins back before
        // any spin records the date.
        data->RefreshLuckyWheelTodayWatchAdCount(setting.luckyWheelDailyWatchAdCount);
        data->SetLuckyWheelPlayedCount(data->LuckyWheelPlayedCount() + 1);
        data->RecordLuckyWheelLastDrawDateTimeToNow();
        const auto& coins = game::LuckyWheelCoinTable::valueList;
        const auto* coinRow = game::LuckyWheelCoinTable::Find(data->MaxUnlockCarLevel());
        // A car level without a row of its own takes the last row's prizes.
        if (!coinRow && !coins.empty()) coinRow = &coins.back();
        BigInteger won = 0;
        switch (sector) {
            case 0:
                won = NumberUtility::ToBigInteger(coinRow->BitAmount());
                break;
            case 2:
                won = NumberUtility::ToBigInteger(coinRow->NormalAmount());
                break;
            case 4:
                won = NumberUtility::ToBigInteger(coinRow->PlentyAmount());
                break;
            case 1: {
                const int level = setting.GetAirDropRewardCarLevel(data->MaxUnlockCarLevel());
                won = CheapestCost(level) * kWheelGiftBoxes;
                for (int k = 0; k < kWheelGiftBoxes; ++k) data->AddExtraCarToData(level);
                break;
            }
            default: {
                const int diamonds = kWheelDiamonds[sector == 3 ? 0 : 1];
                won = BigInteger(DiamondCoinValue() * diamonds);
                data->IncreaseDiamond(diamonds);
            }
        }
        // Only the even sectors are coin prizes. Sectors 1, 3 and 5 have already handed out their
        // cars or diamonds above.
        if (sector % 2 == 0) data->IncreaseCoin(won);
        Advance(10);
    }

    // What one diamond buys in coins at the shop's best diamond row now.
    double DiamondCoinValue() const {
        // Coins per diamond: a car that costs 90000 coins at its cheapest and 30 diamonds gives
        // 3000. It stays 0 when no row has a diamond price.
        double best = 0;
        const int coinMax = GameDataUtility::ShopCoinMaxCarLevel();
        for (int level = coinMax + 1;
             level <= coinMax + setting.inShopDiamondBuyCarLevelHigherThanCoinBuyCarLevel; ++level) {
            const auto* row = game::VehicleTable::Find(level);
            if (!row || row->DiamondPrice() <= 0) continue;
            best = std::max(best, ToDouble(CheapestCost(level)) / row->DiamondPrice());
        }
        return best;
    }

    // Diamonds go where they are worth most: a spin of the wheel, or a car above the coin rows
    // (saved up for while it is the better deal).
    bool SpendDiamonds() {
        const bool wheel = data->PlayerLevel() >= setting.luckyWheelActivePlayerLevel;
        if (wheel && data->LuckyWheelPlayedCount() == 0) {
            Spin(false);  // the first spin is free
            return true;
        }
        const int coinMax = GameDataUtility::ShopCoinMaxCarLevel();
        // Only the highest diamond row is considered for buying, never above the top level.
        const int carLevel =
            std::min(coinMax + setting.inShopDiamondBuyCarLevelHigherThanCoinBuyCarLevel, result.topLevel);
        const auto* car = game::VehicleTable::Find(carLevel);
        // The car wins while the wheel is still closed, and later whenever a diamond brings at
        // least as many coins' worth as at the wheel.
        const bool carBetter =
            car && carLevel > coinMax && car->DiamondPrice() > 0 &&
            (!wheel || ToDouble(CheapestCost(carLevel)) / car->DiamondPrice() >= WheelCoinsPerDiamond());
        if (carBetter) {
            int slot = -1;
            // Returns without trying the wheel: spending there would use up the diamonds being
            // saved for the better car. A full garage waits in the same way.
            if (!data->TryFindEmptyCarSlot(slot) || data->DiamondCount() < car->DiamondPrice()) return false;
            GameDataUtility::TryPurchaseNewCarByDiamond(carLevel, car->DiamondPrice(),
                                                        game::CarSource::PurchaseInShop);
            CountMission("BuyInShop");
            ++result.diamondCars;
            Advance(kActionSeconds);
            return true;
        }
        if (!wheel || data->DiamondCount() < setting.luckyWheelDiamondCost) return false;
        data->IncreaseDiamond(-setting.luckyWheelDiamondCost);
        Spin(false);
        return true;
    }

    // The expected coins of a spin (its diamond prizes counted at the shop's rate, its cars at
    // their cheapest cost), with the better odds of an advertisement or the ordinary ones.
    double WheelSpinValue(bool better) const {
        const auto& rows = game::LuckyWheelProbabilityTable::valueList;
        const auto* coinRow = game::LuckyWheelCoinTable::Find(data->MaxUnlockCarLevel());
        if (!coinRow && !game::LuckyWheelCoinTable::valueList.empty())
            coinRow = &game::LuckyWheelCoinTable::valueList.back();
        if (rows.size() != 6 || !coinRow) return 0;
        const double diamond = DiamondCoinValue();
        // The order must match the sectors in Spin, because the weights are read by the same
        // index.
        const double prize[6] = {
            ToDouble(NumberUtility::ToBigInteger(coinRow->BitAmount())),
            ToDouble(CheapestCost(setting.GetAirDropRewardCarLevel(data->MaxUnlockCarLevel()))) *
                kWheelGiftBoxes,
            ToDouble(NumberUtility::ToBigInteger(coinRow->NormalAmount())),
            diamond * kWheelDiamonds[0],
            ToDouble(NumberUtility::ToBigInteger(coinRow->PlentyAmount())),
            diamond * kWheelDiamonds[1]};
        double sum = 0, value = 0;
        for (size_t k = 0; k < 6; ++k) {
            const double w = better ? rows[k].BetterProbability() : rows[k].MediumProbability();
            sum += w;
            value += w * prize[k];
        }
        // Dividing by the sum means the weights need not add up to 1: weights 1 and 3 on prizes of
        // 100 and 20 give 160 / 4 = 40.
        return sum > 0 ? value / sum : 0;
    }
    double WheelCoinsPerDiamond() const { return WheelSpinValue(false) / setting.luckyWheelDiamondCost; }

    // The day's calendar at the first look of a local day, for everyone; doubled by an
    // advertisement for a player who takes them.
    bool ClaimDaily() {
        if (data->RaceLevel() <= 1 || !game::DailyRewardRules::CanClaim(data->Data(), data->LocalToday()))
            return false;
        const BigInteger perMinute = game::RewardIncome::CoinsPerMinute(*data);
        const int multiple = kind.takesRewards ? game::DailyRewardRules::kAdMultiple : 1;
        if (kind.takesRewards) {
            // Worked out before the claim, which changes the record that NextDay reads. It serves
            // the estimate only; Claim below pays the prize with its multiple.
            const game::DailyPrize plain = game::DailyRewardRules::PrizeOfDay(
                game::DailyRewardRules::NextDay(data->Data()), perMinute, data->MaxUnlockCarLevel());
            BigInteger worth = plain.coins;
            for (int level : plain.giftBoxCarLevels) worth += CheapestCost(level);
            // Only the share that the advertisement adds is counted as its worth; the plain prize
            // comes without one.
            Value("daily", worth * (multiple - 1));
            WatchAd();
        }
        game::DailyRewardRules::Claim(*data, multiple);
        ++result.dailyClaims;
        Advance(kActionSeconds);
        return true;
    }

    // The missions board: three goals the player can do now (drawn as the board draws them, of
    // different kinds when it can), each counting from the race after it was drawn.
    void FillMissions() {
        const auto& rows = game::MissionTable::valueList;
        for (auto& goal : missions) {
            // Fills empty places only, so goals under way keep their progress.
            if (goal.row) continue;
            std::vector<const game::MissionTableRow*> pool, otherKinds;
            for (const auto& row : rows) {
                if (!game::MissionSystem::IsOffered(row, data->RaceLevel(), data->PlayerLevel())) continue;
                bool onBoard = false, kindOnBoard = false;
                for (const auto& other : missions) {
                    if (!other.row) continue;
                    onBoard = onBoard || other.row->Id() == row.Id();
                    kindOnBoard = kindOnBoard || other.row->Kind() == row.Kind();
                }
                // The goal claimed last is held back, so it cannot return at once to the place it
                // just left.
                if (onBoard || row.Id() == lastClaimedMission) continue;
                pool.push_back(&row);
                if (!kindOnBoard) otherKinds.push_back(&row);
            }
            // A kind already on the board is used only when no other kind is on offer.
            const auto& from = otherKinds.empty() ? pool : otherKinds;
            // If nothing fits this place, nothing fits the other empty ones either, since the
            // board has not changed.
            if (from.empty()) return;
            goal = {from[static_cast<size_t>(missionRandom.Range(0, static_cast<int>(from.size())))], 0,
                    true};
        }
    }
    // Goals still waiting for their first race are passed over, so merges and purchases made
    // before it do not count.
    void CountMission(const std::string& kindOfGoal, int amount = 1) {
        for (auto& goal : missions)
            if (goal.row && !goal.waiting && goal.row->Kind() == kindOfGoal) goal.progress += amount;
    }
    // A race counts for the goals waiting for it too: its place and the cars it broke are a
    // measured race of the race bot's, in turn.
    void RaceForMissions() {
        // Places are filled before the waiting marks are cleared, so a goal drawn just now counts
        // this race too. The marks are cleared even when there are no measured outcomes.
        FillMissions();
        for (auto& goal : missions) goal.waiting = false;
        if (race.outcomes.empty()) return;
        // With three outcomes, successive races use 0, 1, 2 and then 0 again.
        const auto& outcome = race.outcomes[static_cast<size_t>(result.races) % race.outcomes.size()];
        for (auto& goal : missions) {
            if (!goal.row) continue;
            const std::string& k = goal.row->Kind();
            if (k == "WinRace" && outcome.place == 1) goal.progress += 1;
            // These kinds are met within a single race: the target is a condition on it, so
            // progress jumps straight to the goal. With a target of place 3, a second place is
            // enough. Wins add up one by one instead.
            if ((k == "ReachPlace" && outcome.place > 0 && outcome.place <= goal.row->Target()) ||
                (k == "BreakCars" && outcome.breaks >= goal.row->Target()))
                goal.progress = std::max(goal.progress, game::MissionSystem::Goal(*goal.row));
        }
    }
    bool ClaimMission() {
        FillMissions();
        for (auto& goal : missions) {
            // One goal is claimed per call; any others that are ready wait for the next step.
            if (!goal.row || goal.waiting || goal.progress < game::MissionSystem::Goal(*goal.row)) continue;
            const game::MissionReward reward =
                game::MissionSystem::RewardOf(*goal.row, game::RewardIncome::CoinsPerMinute(*data));
            data->IncreaseCoin(reward.coins);
            data->IncreaseDiamond(reward.diamonds);
            // The id has to be saved before the place is emptied, as the next draw leaves it out.
            lastClaimedMission = goal.row->Id();
            goal = {};
            ++result.missionClaims;
            Advance(kActionSeconds);
            FillMissions();
            return true;
        }
        return false;
    }

    // Every reward on offer now, within its limits; true when one took the player's time.
    bool TakeRewards() {
        // Free diamonds whenever the panel says COLLECT, for everyone.
        if (data->FreeDiamondGetTimes() < setting.freeDiamondTotalGetCount &&
            data->Now() - data->LastFreeDiamondRewardGainUtcTime() >= setting.freeDiamondIntervalSeconds) {
            // Set before the action's time passes, so the next wait runs from the moment of
            // collecting.
            data->SetLastFreeDiamondRewardGainUtcTime(data->Now());
            data->SetFreeDiamondGetTimes(data->FreeDiamondGetTimes() + 1);
            data->IncreaseDiamond(setting.freeDiamondRewardCount);
            Advance(kActionSeconds);
            return true;
        }
        // What needs no advertisement comes first. Players who take none stop after the diamonds.
        if (ClaimDaily() || ClaimMission()) return true;
        if (SpendDiamonds()) return true;
        if (!kind.takesRewards) return false;
        if (rainSeconds <= 0) {
            WatchAd();
            Value("coin rain", PerInterval() * (setting.idleCoinRainMultiple - 1) *
                                   static_cast<int64_t>(setting.idleCoinRainMultipleEarningDuration /
                                                        setting.idleCoinEarningIntervalTime));
            // The rain starts after its advertisement, whose length would otherwise use up part of
            // it.
            rainSeconds = setting.idleCoinRainMultipleEarningDuration;
            return true;
        }
        if (data->PlayerLevel() >= setting.airDropEnableMinPlayerLevel && parachuteTimer <= 0) {
            const int level = setting.GetAirDropRewardCarLevel(data->MaxUnlockCarLevel());
            Value("parachute", CheapestCost(level) * setting.airDropCarRewardCount);
            WatchAd();
            for (int i = 0; i < setting.airDropCarRewardCount; ++i) data->AddExtraCarToData(level);
            // The long or short wait depends on what happened: this is the one after a parachute
            // that was taken, set once its advertisement is over.
            parachuteTimer = setting.airDropSpawnWhenHaveClicked;
            return true;
        }
        const int coinMax = GameDataUtility::ShopCoinMaxCarLevel();
        // A time of 0 or less stands for no such car yet. While only level 1 can be had for coins,
        // the offer is skipped.
        if (coinMax > 1 && (data->LastShopAdCarUtcTime() <= 0 ||
                            data->Now() - data->LastShopAdCarUtcTime() >= setting.shopAdCarCooldownSeconds)) {
            Value("shop car", CheapestCost(coinMax));
            WatchAd();
            data->AddExtraCarToData(coinMax);
            data->RecordShopAdCarToNow();
            CountMission("BuyInShop");
            return true;
        }
        // An advertisement spin is used only when the diamonds do not pay for one, and only after
        // the free first spin.
        if (data->PlayerLevel() >= setting.luckyWheelActivePlayerLevel && data->LuckyWheelPlayedCount() > 0 &&
            data->DiamondCount() < setting.luckyWheelDiamondCost) {
            // Refreshed ahead of the use below, so a new day's allowance is there before one is
            // taken from it.
            data->RefreshLuckyWheelTodayWatchAdCount(setting.luckyWheelDailyWatchAdCount);
            if (data->UseLuckyWheelTodayWatchAd()) {
                Value("wheel", BigInteger(WheelSpinValue(true)));
                WatchAd();
                Spin(true);
                return true;
            }
        }
        return false;
    }

    // Takes one action and returns. Merging goes first because it frees a slot, then rewards, then
    // a purchase; with no room the smallest car is sold, and what remains is a race or a wait.
    void Step() {
        LandQueuedCars();
        if (TryMerge()) return;
        if (TakeRewards()) return;
        const int level =
            kind.buying == BuyingStyle::QuickBuy ? GameDataUtility::QuickBuyCarLevel() : CheapestShopLevel();
        const BigInteger price = GameDataUtility::CalculateCarPrice(level);
        int empty = -1;
        const bool room = data->TryFindEmptyCarSlot(empty);
        if (room && data->CoinCount() >= price) {
            const auto source = kind.buying == BuyingStyle::QuickBuy ? game::CarSource::QuickPurchase
                                                                     : game::CarSource::PurchaseInShop;
            GameDataUtility::TryPurchaseNewCarByCoin(level, price, source);
            if (source == game::CarSource::PurchaseInShop) CountMission("BuyInShop");
            ++result.purchases;
            Advance(kind.buying == BuyingStyle::QuickBuy ? 1
                                                         : kActionSeconds * 2);  // the shop: a box to open
            return;
        }
        if (!room) {
            // Full with no pair: the smallest car goes for half its price, if it is not the best.
            const auto& slots = data->CarLevelsOnSlot();
            const int usable = data->TotalMergeSlotCount();
            int lowest = 0;
            for (int i = 1; i < usable; ++i)
                if (slots[static_cast<size_t>(i)] < slots[static_cast<size_t>(lowest)]) lowest = i;
            const int lowLevel = slots[static_cast<size_t>(lowest)];
            // If even the smallest car is the best level, nothing is sold and the full garage
            // leads to a race below.
            if (lowLevel < data->MaxUnlockCarLevel()) {
                data->IncreaseCoin(
                    NumberUtility::Multiply(GameDataUtility::CalculateCarPrice(lowLevel), 0.5f));
                data->SetSlotCarLevel(lowest, 0);
                Advance(kActionSeconds);
                return;
            }
        }
        // Racing pays more than waiting when the next car is more than a few payouts away;
        // otherwise the player waits for the payouts that pay for it.
        const BigInteger perInterval = PerInterval();
        const BigInteger shortfall = price - data->CoinCount();
        // At 100 coins per payout, a shortfall of 600 is waited for and one of 800 sends the
        // player racing. The test for no income also keeps the division below away from zero.
        if (!room || perInterval <= 0 || shortfall > perInterval * 7) {
            Race();
            return;
        }
        const double payouts = std::ceil(ToDouble(shortfall) / ToDouble(perInterval));
        // Six payouts at a 5 s interval with 2 s already on the timer take 28 s. The lower bound
        // of one second makes sure the clock moves.
        Advance(std::max(1.0, payouts * setting.idleCoinEarningIntervalTime - idleTimer));
    }

    const SimulatedPlayer& kind;
    const RaceRewardModel& race;
    double maxCalendar;
    engine::Engine engine;
    std::unique_ptr<game::SystemEntry> entry = std::make_unique<game::SystemEntry>();
    const game::GameSetting& setting;
    GameDataSystem* data = nullptr;
    SimulationResult result;
    int advances = 0;
    // All in seconds. `calendar` includes the time away from the game and `played` does not; the
    // timers run in played time only, so rain and parachute stand still between sessions.
    double calendar = 0, played = 0, idleTimer = 0, rainSeconds = 0, parachuteTimer = 0, nextSample = 3600;
    std::map<int, double> raceMinutesSum;
    std::map<int, int> raceCountAt;
    // A place on the board; a null row marks it as empty.
    struct Goal {
        const game::MissionTableRow* row = nullptr;
        int progress = 0;
        bool waiting = false;
    };
    std::array<Goal, game::MissionSystem::kBoardSize> missions{};
    int lastClaimedMission = 0;
    // The board's draws of its own: the wheel's spins stay those of the seed.
    engine::Random missionRandom{7};
};

}  // namespace

std::vector<SimulatedPlayer> BalancePlayers() {
    std::vector<SimulatedPlayer> players;
    for (BuyingStyle buying : {BuyingStyle::QuickBuy, BuyingStyle::CheapestInShop}) {
        const std::string style = buying == BuyingStyle::QuickBuy ? "quick" : "shop";
        // The tails "-quick" and "-shop" also choose the shade of the line in the plot, so a
        // change of names changes the colours.
        players.push_back({"nonstop-ads-" + style, true, false, buying});
        players.push_back({"casual-ads-" + style, true, true, buying});
        players.push_back({"casual-" + style, false, true, buying});
    }
    return players;
}

SimulationResult Simulate(const SimulatedPlayer& player, const RaceRewardModel& race,
                          double maxCalendarSeconds, uint64_t seed) {
    Player p(player, race, maxCalendarSeconds, seed);
    return p.Run();
}

bool LoadBalanceData(const std::string& assetsDir, std::string& error) {
    const std::string tables = assetsDir + "/Assets/Game/Table/";
    try {
        game::VehicleTable::Parse(ReadBytes(tables + "Vehicle.bytes"));
        game::VehicleGoldPriceTable::Parse(ReadBytes(tables + "VehicleGoldPrice.bytes"));
        game::LevelTable::Parse(ReadBytes(tables + "Level.bytes"));
        game::LuckyWheelCoinTable::Parse(ReadBytes(tables + "LuckyWheelCoin.bytes"));
        game::LuckyWheelProbabilityTable::Parse(ReadBytes(tables + "LuckyWheelProbability.bytes"));
        game::DailyRewardTable::Parse(ReadBytes(tables + "DailyReward.bytes"));
        game::MissionTable::Parse(ReadBytes(tables + "Mission.bytes"));
        std::ifstream in(assetsDir + "/Assets/Game/Setting/GameSetting.asset");
        std::stringstream text;
        text << in.rdbuf();
        auto setting = std::make_shared<game::GameSetting>();
        game::SettingParser::Parse("Setting/GameSetting.asset", text.str(), *setting);
        // Has to happen before a simulation starts, because Player takes its reference to the
        // settings when it is built.
        game::SettingUtility::SetGameSetting(setting);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // A missing file reads as no bytes, so an empty vehicle table is reported here with the folder
    // that was searched.
    if (game::VehicleTable::valueList.empty()) {
        error = "no vehicle table under " + tables;
        return false;
    }
    return true;
}

double WorstWall(const SimulationResult& result, int& atLevel) {
    // With a single run, the median of each step is that run's own time.
    return WorstWall(std::vector<SimulationResult>{result}, atLevel);
}

double WorstWall(const std::vector<SimulationResult>& runs, int& atLevel, int fromLevel) {
    atLevel = 0;
    if (runs.empty()) return 0;
    const int top = runs.front().topLevel;
    // Indexed by level, so entry 0 and entry 1 stay unused; -1 marks a step that no run completed.
    std::vector<double> steps(static_cast<size_t>(top) + 1, -1);
    for (int level = 2; level <= top; ++level) {
        std::vector<double> found;
        for (const SimulationResult& result : runs) {
            // A step is the played time between first reaching the level below and this one. Runs
            // that lack either time are left out of that level.
            const auto to = result.playSecondsAt.find(level), from = result.playSecondsAt.find(level - 1);
            if (to != result.playSecondsAt.end() && from != result.playSecondsAt.end())
                found.push_back(to->second - from->second);
        }
        if (found.empty()) continue;
        std::sort(found.begin(), found.end());
        // The median keeps one unlucky run from making a wall. With an even number it is the upper
        // of the middle two: the third of four.
        steps[static_cast<size_t>(level)] = found[found.size() / 2];
    }
    const SimulationResult& result = runs.front();
    double worst = 0;
    for (int level = std::max(2, fromLevel); level <= result.topLevel; ++level) {
        const double step = steps[static_cast<size_t>(level)];
        if (step < 0) continue;
        double sum = 0;
        int n = 0;
        // Compares a step with up to two neighbours on each side, those known. Steps of 10, 12,
        // 30, 14 and 12 minutes put 30 against a mean of 12, a ratio of 2.5.
        for (int k : {level - 2, level - 1, level + 1, level + 2}) {
            if (k < 2 || k > result.topLevel || steps[static_cast<size_t>(k)] < 0) continue;
            sum += steps[static_cast<size_t>(k)];
            ++n;
        }
        // A step of a few minutes is a handful of purchases, not a wait a player feels.
        if (n == 0 || step < 5 * 60) continue;
        const double ratio = step / (sum / n);
        // On equal ratios the lower level stays. If no step qualifies, the result is 0 with level
        // 0.
        if (ratio > worst) {
            worst = ratio;
            atLevel = level;
        }
    }
    return worst;
}

}  // namespace app
