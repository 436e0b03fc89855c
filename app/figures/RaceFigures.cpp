/*
 * Plays real headless games, one race each, and boils their results down to figures and missed
 * targets. MeasureBands sets up the cases of each car, MeasureRaces plays one case under
 * consecutive seeds through PlayRace, Summarise folds the outcomes into one RaceFigures, and
 * BandMisses holds a band against fixed limits. Each game starts from a save that WriteRaceSave
 * puts in a temporary folder. The games share the global run statistics, which PlayRace resets, so
 * races have to be played one after another.
 */
#include "app/figures/RaceFigures.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/host/EngineModules.h"
#include "engine/platform/Screen.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/PersistenceData.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/ProcedureRace.h"
#include "game/flow/procedures/RaceProcedureBase.h"
#include "game/race/coins/RaceMatchCoinHandleSystem.h"
#include "game/race/match/CarCollideSystem.h"
#include "game/race/match/MatchPlaceSystem.h"
#include "game/runtime/systems/RunStats.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Game time of one frame. The bot, the engine and the stall clock all advance by it, so a stall is
// about 36,000 frames, however long they take to compute.
constexpr float kStep = 1.0f / 60;
// The soak's rule: a race longer than this has stalled.
constexpr float kStallSeconds = 600;

}  // namespace

bool WriteRaceSave(const std::string& folder, const RaceCase& race) {
    const fs::path dir(folder);
    game::PersistenceData data;
    data.raceLevel = race.raceLevel;
    data.gameLaunchTimes = race.raceLevel > 1 ? 3 : 0;
    // The player level follows the car but is at least 1: car 5 gives 5, car 0 gives 1.
    data.playerLevel = std::max(1, race.carLevel);
    data.coinCount = "0";
    data.maxUnlockCarLevel = race.carLevel;
    data.currentSelectedCarLevel = race.carLevel;
    // Twelve slots: the case's car stands on the first, the other eleven are empty.
    data.slotCarLevels = {race.carLevel, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    data.guideStep = race.raceLevel > 1 ? 9 : 0;
    data.aiForwardSpeed = race.difficultySpeed;
    data.playerName = "Racer";
    // Just left: no offline earnings window in the way.
    data.lastLeaveGameUTCTime = static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    data.lastGetFreeDiamondUtcTime = data.lastLeaveGameUTCTime;
    const auto bytes = game::PersistenceDataCodec::Encode(data, false, game::GameSetting().saveScrambleKey);
    // The stream creates no folders, so `folder` must exist already; otherwise the open fails and
    // the function returns false.
    std::ofstream out(dir / "save.config", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

namespace {

// Gives 0 instead of dividing by zero when nothing was counted; 11 of 20 gives 0.55.
double Share(int count, int of) { return of > 0 ? static_cast<double>(count) / of : 0; }

}  // namespace

// Runs one game from its launch until the garage is back after the race. An unwritable save, a
// failed launch and a stalled race all return with `finished` false, so Summarise counts each of
// them as a stall.
RaceOutcome PlayRace(const RaceCase& race, uint64_t seed, const std::string& assetsDir) {
    RaceOutcome outcome;
    char folder[96];
    // Process id and seed name the folder, so processes running side by side, or races with
    // different seeds, do not share a save.
    std::snprintf(folder, sizeof folder, "gearyard-race-%ld-%llu", static_cast<long>(getpid()),
                  static_cast<unsigned long long>(seed));
    const fs::path dir = fs::temp_directory_path() / folder;
    std::error_code ec;
    // A folder of the same name may be left from an interrupted run; its files must not leak into
    // this race.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (!WriteRaceSave(dir.string(), race)) return outcome;
    game::GameOptions options;
    options.headless = true;
    options.seed = seed;
    options.assetsDir = assetsDir;
    options.dataDir = dir.string();
    options.developerSave = true;
    // The statistics outlive a game: a launch failure kept from an earlier race would end the loop
    // below before its first frame.
    game::RunStats::Get() = {};
    {
        // The inner scope destroys the bot, the bootstrap and the engine, in that order, before
        // the folder they play in is removed.
        engine::Engine engine(seed);
        engine::InstallModules(engine, {assetsDir, nullptr, /*sound=*/false});
        engine.Require<engine::Screen>().SetSize(720, 1280);
        game::GameBootstrap bootstrap(engine, options);
        bootstrap.Start();
        RaceBot bot(engine, race.driver);
        bool started = race.raceLevel <= 1;  // the launch goes straight into the first race
        bool recorded = false;
        // The garage clock sits behind the && below, so it advances only in frames where
        // ProcedureMerge is current. The race clock counts frames in a race procedure and serves
        // the stall rule; the reported seconds come from the place system.
        float garageSeconds = 0, raceSeconds = 0;
        while (game::RunStats::Get().launchFailure.empty()) {
            engine::ProcedureBase* current = engine.Procedures().Current();
            auto* racing = dynamic_cast<game::RaceProcedureBase*>(current);
            if (!started) {
                // The garage settles for a moment, then the race starts as its button would.
                if (dynamic_cast<game::ProcedureMerge*>(current) && (garageSeconds += kStep) > 1) {
                    engine.Procedures().ChangeProcedure<game::ProcedureRace>();
                    started = true;
                }
            } else if (racing) {
                raceSeconds += kStep;
                // Taken once, in the first evaluating frame that has a coin system, which the last
                // assignment of this block dereferences unchecked. From then on the stall rule is
                // off, and the first frame outside a race procedure ends the loop.
                if (!recorded && racing->IsEvaluating() &&
                    game::SystemEntry::Get<game::RaceMatchCoinHandleSystem>(
                        game::SystemID::RaceCoinHandleSystem)) {
                    recorded = true;
                    const auto* places =
                        game::SystemEntry::Get<game::MatchPlaceSystem>(game::SystemID::MatchPlaceSystem);
                    const auto* collide = game::CarCollideSystem::Get();
                    outcome.finished = true;
                    outcome.place = places ? places->LocalPlayerPlace() : 0;
                    outcome.cars = places ? places->TotalPlayerCount() : 0;
                    outcome.seconds = places ? places->RaceSeconds() : 0;
                    // 30 near seconds in a race of 60 give 0.5; a race time of zero gives 0
                    // instead of a division by zero.
                    outcome.nearShare = places && places->RaceSeconds() > 0
                                            ? places->NearSeconds() / places->RaceSeconds()
                                            : 0;
                    outcome.placeChanges = places ? places->PlaceChanges() : 0;
                    outcome.hits = collide ? collide->Combo() : 0;
                    outcome.coins = game::SystemEntry::Get<game::RaceMatchCoinHandleSystem>(
                                        game::SystemID::RaceCoinHandleSystem)
                                        ->AccumulateCoinInRace()
                                        .convert_to<double>();
                }
                if (!recorded && raceSeconds > kStallSeconds) break;
            } else if (recorded) {
                break;  // back in the garage
            }
            bot.Update(kStep);
            engine.Frame(kStep);
        }
        // The shutdown saves, so the folder has to stay until it has returned.
        engine.Shutdown();
    }
    fs::remove_all(dir, ec);
    return outcome;
}

// Stalled races count in the shares but not in the means. Of 20 races with 2 stalled and 9 won,
// the win share is 9/20 = 0.45, while the mean place is taken over the 18 finished ones.
RaceFigures Summarise(const std::vector<RaceOutcome>& outcomes) {
    RaceFigures f;
    f.races = static_cast<int>(outcomes.size());
    int wins = 0, topThree = 0, finished = 0;
    std::vector<int> changes;
    // Starts above any real race time, so the first finished race replaces it.
    f.minSeconds = 1e9;
    for (const RaceOutcome& o : outcomes) {
        if (!o.finished) {
            ++f.stalls;
            continue;
        }
        ++finished;
        wins += o.place == 1;
        topThree += o.place <= 3;
        // The mean fields hold plain sums until the loop after the race count check divides them.
        f.meanPlace += o.place;
        f.meanSeconds += o.seconds;
        f.minSeconds = std::min<double>(f.minSeconds, o.seconds);
        f.maxSeconds = std::max<double>(f.maxSeconds, o.seconds);
        f.meanNearShare += o.nearShare;
        f.meanHits += o.hits;
        f.meanCoins += o.coins;
        changes.push_back(o.placeChanges);
    }
    // Without a finished race there is nothing to divide by and no median to pick. The minimum
    // goes back from its start value to 0, which BandMisses then reports as a short race.
    if (finished == 0) {
        f.minSeconds = 0;
        return f;
    }
    f.winShare = Share(wins, f.races);
    f.topThreeShare = Share(topThree, f.races);
    for (double* mean : {&f.meanPlace, &f.meanSeconds, &f.meanNearShare, &f.meanHits, &f.meanCoins})
        *mean /= finished;
    std::sort(changes.begin(), changes.end());
    // With an even count this is the upper of the two middle values: 2, 3, 4, 6 gives 4.
    f.medianPlaceChanges = changes[changes.size() / 2];
    return f;
}

RaceFigures MeasureRaces(const RaceCase& race, int races, uint64_t seed, const std::string& assetsDir) {
    std::vector<RaceOutcome> outcomes;
    for (int i = 0; i < races; ++i)
        outcomes.push_back(PlayRace(race, seed + static_cast<uint64_t>(i), assetsDir));
    return Summarise(outcomes);
}

namespace {

// Clamped into the difficulty's bounds at launch: its lowest (a new best car) and its highest.
constexpr float kEasiest = 0, kHardest = 1000;

RaceCase CaseOf(int car, float difficulty, RaceBot::Driver driver) {
    RaceCase race;
    race.carLevel = car;
    // Anything above 1 makes PlayRace go through the garage first instead of straight into the
    // launch's race.
    race.raceLevel = 6;
    race.difficultySpeed = difficulty;
    race.driver = driver;
    return race;
}

}  // namespace

std::vector<BandFigures> MeasureBands(const std::vector<int>& cars, int races, uint64_t seed,
                                      const std::string& assetsDir) {
    std::vector<BandFigures> bands;
    uint64_t caseSeed = seed;
    auto measure = [&](const RaceCase& race) {
        // Moves on before each case, so cases share no seed while `races` is at most 7919. From
        // seed 1 with 20 races, the first case uses 7920 to 7939 and the second 15839 to 15858.
        caseSeed += 7919;
        return MeasureRaces(race, races, caseSeed, assetsDir);
    };
    for (int car : cars) {
        BandFigures band;
        band.car = car;
        // The order of these calls fixes each case's seeds: adding or moving one changes the
        // figures of those after it. Car 1 uses four cases, every other car five.
        band.botEasiest = measure(CaseOf(car, kEasiest, RaceBot::Driver::Bot));
        band.botHardest = measure(CaseOf(car, kHardest, RaceBot::Driver::Bot));
        band.idleEasiest = measure(CaseOf(car, kEasiest, RaceBot::Driver::Idle));
        band.idleHardest = measure(CaseOf(car, kHardest, RaceBot::Driver::Idle));
        // The last race before this car was unlocked: the car below, the difficulty at its top.
        if (car > 1) band.botBefore = measure(CaseOf(car - 1, kHardest, RaceBot::Driver::Bot));
        bands.push_back(band);
    }
    return bands;
}

std::string BandMisses(const BandFigures& band) {
    std::string misses;
    auto miss = [&misses](bool failed, const char* what) {
        if (!failed) return;
        if (!misses.empty()) misses += ' ';
        misses += what;
    };
    const RaceFigures* all[] = {&band.botEasiest, &band.botHardest, &band.idleEasiest, &band.idleHardest};
    const RaceFigures* bots[] = {&band.botEasiest, &band.botHardest};
    int stalls = 0;
    bool shortRace = false, longRace = false, far = false;
    // The length, stall and distance rules pool the four cases, so one bad case is enough and is
    // named once. The race before the unlock counts only for the reset rule.
    for (const RaceFigures* f : all) {
        stalls += f->stalls;
        shortRace |= f->minSeconds < 45;
        longRace |= f->maxSeconds > 80;
        far |= f->meanNearShare < 0.5;
    }
    bool fewChanges = false;
    for (const RaceFigures* f : bots) fewChanges |= f->medianPlaceChanges < 3;
    // The higher of the two idle shares is judged: 6 wins of 20 pass, 7 of 20 miss.
    miss(std::max(band.idleEasiest.winShare, band.idleHardest.winShare) > 1.0 / 3, "idle-wins");
    // The bot's lower limit is tested at the hardest difficulty and its upper limit at the
    // easiest, the ends where each is most likely to break.
    miss(band.botHardest.winShare < 0.55, "bot-wins<55");
    miss(band.botEasiest.winShare > 0.85, "bot-wins>85");
    miss(band.botHardest.topThreeShare < 0.9, "top3");
    // A lower mean place is better, and the new car must be strictly better than the old one: an
    // equal mean is a miss. Car 1 has no race before it to compare with.
    miss(band.car > 1 && !(band.botEasiest.meanPlace < band.botBefore.meanPlace), "reset");
    miss(shortRace, "short");
    miss(longRace, "long");
    miss(stalls > 0, "STALL");
    miss(far, "near");
    miss(fewChanges, "changes");
    return misses.empty() ? "ok" : misses;
}

}  // namespace app
