#include "app/RaceReport.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/HostedGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/platform/Screen.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/PersistenceData.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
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

constexpr float kStep = 1.0f / 60;
// The soak's rule: a race longer than this has stalled.
constexpr float kStallSeconds = 600;

bool WriteSave(const fs::path& dir, const RaceCase& race) {
    game::PersistenceData data;
    data.raceLevel = race.raceLevel;
    data.gameLaunchTimes = race.raceLevel > 1 ? 3 : 0;
    data.playerLevel = std::max(1, race.carLevel);
    data.coinCount = "0";
    data.maxUnlockCarLevel = race.carLevel;
    data.currentSelectedCarLevel = race.carLevel;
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
    std::ofstream out(dir / "save.config", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

double Share(int count, int of) { return of > 0 ? static_cast<double>(count) / of : 0; }

}  // namespace

RaceOutcome PlayRace(const RaceCase& race, uint64_t seed, const std::string& assetsDir) {
    RaceOutcome outcome;
    char folder[96];
    std::snprintf(folder, sizeof folder, "gearyard-race-%ld-%llu", static_cast<long>(getpid()),
                  static_cast<unsigned long long>(seed));
    const fs::path dir = fs::temp_directory_path() / folder;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (!WriteSave(dir, race)) return outcome;
    game::GameOptions options;
    options.headless = true;
    options.seed = seed;
    options.assetsDir = assetsDir;
    options.dataDir = dir.string();
    options.developerSave = true;
    game::RunStats::Get() = {};
    {
        HostedGame hosted(seed);
        hosted.InstallHeadless(assetsDir);
        engine::Engine& engine = hosted.Engine();
        engine.Require<engine::Screen>().SetSize(720, 1280);
        hosted.StartGame(options);
        RaceBot bot(engine, race.driver);
        bool started = race.raceLevel <= 1;  // the launch goes straight into the first race
        bool recorded = false;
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
        engine.Shutdown();
    }
    fs::remove_all(dir, ec);
    return outcome;
}

RaceFigures Summarise(const std::vector<RaceOutcome>& outcomes) {
    RaceFigures f;
    f.races = static_cast<int>(outcomes.size());
    int wins = 0, topThree = 0, finished = 0;
    std::vector<int> changes;
    f.minSeconds = 1e9;
    for (const RaceOutcome& o : outcomes) {
        if (!o.finished) {
            ++f.stalls;
            continue;
        }
        ++finished;
        wins += o.place == 1;
        topThree += o.place <= 3;
        f.meanPlace += o.place;
        f.meanSeconds += o.seconds;
        f.minSeconds = std::min<double>(f.minSeconds, o.seconds);
        f.maxSeconds = std::max<double>(f.maxSeconds, o.seconds);
        f.meanNearShare += o.nearShare;
        f.meanHits += o.hits;
        f.meanCoins += o.coins;
        changes.push_back(o.placeChanges);
    }
    if (finished == 0) {
        f.minSeconds = 0;
        return f;
    }
    f.winShare = Share(wins, f.races);
    f.topThreeShare = Share(topThree, f.races);
    for (double* mean : {&f.meanPlace, &f.meanSeconds, &f.meanNearShare, &f.meanHits, &f.meanCoins})
        *mean /= finished;
    std::sort(changes.begin(), changes.end());
    f.medianPlaceChanges = changes[changes.size() / 2];
    return f;
}

RaceFigures MeasureRaces(const RaceCase& race, int races, uint64_t seed, const std::string& assetsDir) {
    std::vector<RaceOutcome> outcomes;
    for (int i = 0; i < races; ++i)
        outcomes.push_back(PlayRace(race, seed + static_cast<uint64_t>(i), assetsDir));
    return Summarise(outcomes);
}

int RunRaceReport(const CommandLine& cl, const game::GameOptions& options) {
    // Only what went wrong reaches the screen; the table is the report.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
        if (level >= engine::LogLevel::Warning)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    });
    struct Kind {
        const char* name;
        RaceBot::Driver driver;
    };
    const Kind drivers[] = {{"bot", RaceBot::Driver::Bot}, {"idle", RaceBot::Driver::Idle}};
    std::vector<RaceCase> cases;
    std::vector<std::string> names;
    for (const Kind& kind : drivers) {
        RaceCase first;
        first.carLevel = 1;
        first.raceLevel = 1;
        first.driver = kind.driver;
        cases.push_back(first);
        char name[64];
        std::snprintf(name, sizeof name, "%s first race", kind.name);
        names.push_back(name);
    }
    for (int car : {2, 10, 20, 40})
        for (float difficulty : {0.0f, 1000.0f})
            for (const Kind& kind : drivers) {
                RaceCase race;
                race.carLevel = car;
                race.raceLevel = 6;
                // Clamped into the difficulty's bounds at launch: its lowest and its highest value.
                race.difficultySpeed = difficulty;
                race.driver = kind.driver;
                cases.push_back(race);
                char name[64];
                std::snprintf(name, sizeof name, "%s car %d %s", kind.name, car,
                              difficulty == 0 ? "new best car" : "hardest");
                names.push_back(name);
            }
    int stalls = 0;
    std::printf("%-28s %5s %6s %6s %6s %6s %13s %6s %7s %6s %12s\n", "race", "races", "wins", "top3", "place",
                "secs", "(min-max)", "near", "changes", "hits", "coins");
    for (size_t i = 0; i < cases.size(); ++i) {
        const RaceFigures f =
            MeasureRaces(cases[i], cl.races, options.seed * 1000003 + i * 7919, options.assetsDir);
        stalls += f.stalls;
        std::printf("%-28s %5d %5.0f%% %5.0f%% %6.2f %6.1f %6.1f-%-6.1f %5.0f%% %7.0f %6.1f %12.0f%s\n",
                    names[i].c_str(), f.races, f.winShare * 100, f.topThreeShare * 100, f.meanPlace,
                    f.meanSeconds, f.minSeconds, f.maxSeconds, f.meanNearShare * 100, f.medianPlaceChanges,
                    f.meanHits, f.meanCoins, f.stalls ? "  STALLED" : "");
        std::fflush(stdout);
    }
    return stalls ? 3 : 0;
}

}  // namespace app
