#include "app/BalanceReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/LeakSuppressions.h"
#include "app/bot/GarageBot.h"
#include "app/bot/RaceBot.h"
#include "app/figures/ProgressionLog.h"
#include "app/figures/ProgressionSimulation.h"
#include "app/figures/RaceCalibration.h"
#include "app/figures/RunCounters.h"
#include "app/figures/SoakChecks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/EngineModules.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/RunStats.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The player kinds the balance is made for. Casual players open the game three times a day for a
// quarter of an hour and close it in between, so each session is a fresh start that pays the
// offline earnings of the absence; one of them never watches an advertisement.
struct PlayerKind {
    const char* name;
    bool sessions;
    const char* ads;
};
constexpr PlayerKind kKinds[] = {
    {"nonstop", false, "normal"},
    {"casual", true, "never-ready"},
    {"casual-ads", true, "normal"},
};
constexpr double kSessionStartHours[] = {8, 13, 20};
constexpr double kSessionSeconds = 15 * 60;
// The first start: a morning at eight, 2027-01-04 08:00 UTC.
constexpr double kFirstStartUtc = 1798963200.0 + 8 * 3600;

class Player {
public:
    Player(const PlayerKind& kind, const game::GameOptions& base, double hours) : kind(kind), hours(hours) {
        options = base;
        options.ads = kind.ads;
    }

    std::vector<ProgressionRow> Play() {
        game::RunStats::Get() = {};
        racesBefore = rewardsTakenBefore = 0;
        game::CommonUtility::SetUtcClock([this] { return static_cast<int64_t>(std::floor(Utc())); });
        const double end = hours * 3600;
        if (!kind.sessions) {
            Session(end);
        } else {
            for (int day = 0; day * 24.0 * 3600 < end && !AtTheLastCar() && !failed; ++day)
                for (double startHour : kSessionStartHours) {
                    // Asleep until the next session: time passes, nothing runs.
                    const double start = (day * 24 + startHour - kSessionStartHours[0]) * 3600;
                    if (start >= end || AtTheLastCar() || failed) break;
                    calendar = std::max(calendar, start);
                    Session(std::min(end, start + kSessionSeconds));
                }
        }
        game::CommonUtility::SetUtcClock({});
        return std::move(rows);
    }

private:
    double Utc() const { return kFirstStartUtc + calendar; }

    bool AtTheLastCar() const { return topLevel > 0 && carLevel >= topLevel; }

    // One start of the game, played until `until` (calendar seconds) or the last car, then closed.
    void Session(double until) {
        const float step = 1.0f / 60.0f;
        engine::Engine engine(options.seed + static_cast<uint64_t>(sessions++));
        engine::InstallModules(engine, {options.assetsDir, nullptr, /*sound=*/false});
        RunCounters counters;
        session = &counters;
        game::GameBootstrap bootstrap(engine, options);
        bootstrap.Start();
        GarageBot garageBot(engine, 1.0e9f);
        RaceBot raceBot(engine);
        game::GameDataSystem* clocked = nullptr;
        double nextSample = calendar;
        while (calendar < until && game::RunStats::Get().launchFailure.empty()) {
            garageBot.Update(step);
            raceBot.Update(step);
            engine.Frame(step);
            calendar += step;
            played += step;
            auto* data = game::GameDataSystem::Get();
            if (data && data != clocked) {
                // The save's own clock (leave time, wheel date) follows the report's calendar.
                clocked = data;
                data->SetClock([this] { return Utc(); });
                data->SetLocalDate([this] {
                    using namespace std::chrono;
                    const auto seconds = sys_seconds(seconds_cast(Utc()));
                    return year_month_day(floor<days>(seconds));
                });
            }
            if (data) carLevel = data->MaxUnlockCarLevel();
            if (topLevel == 0 && !game::VehicleTable::valueList.empty())
                topLevel = game::VehicleTable::MaximumVehicleLevel();
            if (calendar >= nextSample) {
                nextSample += 60;
                Sample();
            }
            if (AtTheLastCar()) break;
        }
        Sample();
        if (const std::string& failure = game::RunStats::Get().launchFailure; !failure.empty()) {
            failed = true;
            std::string line = "balance: the player cannot start: ";
            line += failure;
            engine::Log::Error(line);
        }
        engine.Shutdown();  // saves, with the leave time of the report's calendar
        racesBefore += counters.Races();
        rewardsTakenBefore += counters.RewardsTaken();
        session = nullptr;
    }

    static std::chrono::seconds seconds_cast(double s) {
        return std::chrono::seconds(static_cast<int64_t>(std::floor(s)));
    }

    void Sample() {
        auto* data = game::GameDataSystem::Get();
        if (!data) return;
        ProgressionRow row;
        row.player = kind.name;
        row.hours = calendar / 3600;
        row.playHours = played / 3600;
        row.carLevel = data->MaxUnlockCarLevel();
        row.playerLevel = data->PlayerLevel();
        row.coins = DecimalText(data->CoinCount());
        row.diamonds = data->DiamondCount();
        row.races = racesBefore + (session ? session->Races() : 0);
        row.rewardsTaken = rewardsTakenBefore + (session ? session->RewardsTaken() : 0);
        rows.push_back(row);
    }

    const PlayerKind& kind;
    game::GameOptions options;
    double hours;
    // The running session's counts, on top of the sessions before it.
    const RunCounters* session = nullptr;
    int racesBefore = 0, rewardsTakenBefore = 0;
    double calendar = 0, played = 0;
    int carLevel = 1;
    int topLevel = 0;  // known once the tables are loaded
    bool failed = false;
    int sessions = 0;
    std::vector<ProgressionRow> rows;
};

// Plays one kind on a new save of its own beside the report, prints its key points and appends
// its rows; false when the player could not play.
bool PlayKind(const PlayerKind& kind, const fs::path& dir, game::GameOptions options, double hours,
              std::vector<ProgressionRow>& rows) {
    std::string saveName = "save-";
    saveName += kind.name;
    const fs::path save = dir / saveName;
    std::error_code ec;
    fs::remove_all(save, ec);
    fs::create_directories(save, ec);
    options.dataDir = save.string();
    const auto wallStart = std::chrono::steady_clock::now();
    Player player(kind, options, hours);
    std::vector<ProgressionRow> played = player.Play();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (played.empty()) {
        std::fprintf(stderr, "gearyard: the %s player could not play\n", kind.name);
        return false;
    }
    const ProgressionRow& last = played.back();
    std::printf(
        "balance: %s %.1f h (%.1f h played, %.0f s wall) car_level=%d player_level=%d races=%d "
        "rewards=%d coins=%s diamonds=%d\n",
        kind.name, last.hours, last.playHours, wall, last.carLevel, last.playerLevel, last.races,
        last.rewardsTaken, last.coins.c_str(), last.diamonds);
    for (int level : {10, 20, 30, 40}) {
        const double at = HoursToCarLevel(played, kind.name, level);
        if (at >= 0)
            std::printf("balance: %s car level %d after %.1f h (day %.1f)\n", kind.name, level, at, at / 24);
        else
            std::printf("balance: %s car level %d not reached\n", kind.name, level);
    }
    std::fflush(stdout);
    rows.insert(rows.end(), played.begin(), played.end());
    return true;
}

#ifndef __EMSCRIPTEN__
fs::path RowsFile(const fs::path& dir, const PlayerKind& kind) {
    return dir / (std::string("save-") + kind.name) / "progression.csv";
}

// The kinds share nothing but the report, and the game's systems are one per process: each kind
// plays in a process of its own, side by side, and hands its rows back through a CSV in its save
// folder. The report then takes as long as its slowest player, not the sum of them.
bool PlayKindsSideBySide(const std::vector<const PlayerKind*>& kinds, const fs::path& dir,
                         const game::GameOptions& options, double hours, std::vector<ProgressionRow>& rows) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> children;
    for (const PlayerKind* kind : kinds) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::fprintf(stderr, "gearyard: cannot start the %s player\n", kind->name);
            break;
        }
        if (pid == 0) {
            std::vector<ProgressionRow> own;
            std::string error;
            const bool ok = PlayKind(*kind, dir, options, hours, own) &&
                            WriteProgressionCsv(RowsFile(dir, *kind).string(), own, error);
            if (!error.empty()) std::fprintf(stderr, "gearyard: %s\n", error.c_str());
            std::fflush(stdout);
            std::fflush(stderr);
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    bool ok = children.size() == kinds.size();
    for (pid_t pid : children) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    for (const PlayerKind* kind : kinds) {
        if (!ok) break;
        std::ifstream in(RowsFile(dir, *kind), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!ParseProgressionCsv(text.str(), rows)) {
            std::fprintf(stderr, "gearyard: the %s player's rows are unreadable\n", kind->name);
            ok = false;
        }
    }
    return ok;
}
#endif

// The six simulated players on the game's rules, both ways of buying, with races paid as the
// race bot earns them in real races; their rows join the bots' in the table and the plot.
bool SimulateSixPlayers(const fs::path& dir, const game::GameOptions& options, double hours,
                        std::vector<ProgressionRow>& rows) {
    std::string error;
    const auto races = MeasureRaces(options.assetsDir, dir.string(), {3, 12, 25}, 3, options.seed, error);
    if (races.empty() || !LoadBalanceData(options.assetsDir, error)) {
        std::fprintf(stderr, "gearyard: the simulation cannot run: %s\n", error.c_str());
        return false;
    }
    const RaceRewardModel race = AverageRaces(races);
    std::printf(
        "balance: a race pays %.1f overtaking/finish rewards and %.1f destroy units in %.0f s (%d real "
        "races)\n",
        race.overTakeOrFinishCount, race.destroyRewardUnits, race.seconds, race.races);
    std::printf("balance: %-18s %8s %8s %8s %10s %8s %6s %10s\n", "simulated player", "car 5", "car 10",
                "car 20", "car 40", "day", "wall", "diamond");
    for (const SimulatedPlayer& player : BalancePlayers()) {
        const SimulationResult r = Simulate(player, race, std::max(hours, 24.0 * 200) * 3600, options.seed);
        const auto minutes = [&](int level) {
            return r.playSecondsAt.count(level) ? r.playSecondsAt.at(level) / 60 : -1.0;
        };
        int wallAt = 0;
        const double wall = WorstWall(r, wallAt);
        // A diamond's coins in the shop's diamond rows against a wheel spin's, once the wheel is open.
        double diamondLow = 0, diamondHigh = 0;
        for (const auto& [level, ratio] : r.diamondCarToWheelAt) {
            if (level < 11) continue;
            diamondLow = diamondHigh > 0 ? std::min(diamondLow, ratio) : ratio;
            diamondHigh = std::max(diamondHigh, ratio);
        }
        std::printf("balance: %-18s %6.1f m %6.1f m %6.1f h %8.1f h %8.1f %6.2f %4.2f..%4.2f\n",
                    player.name.c_str(), minutes(5), minutes(10), minutes(20) / 60, minutes(r.topLevel) / 60,
                    r.calendarSecondsAt.count(r.topLevel) ? r.calendarSecondsAt.at(r.topLevel) / 86400 : -1.0,
                    wall, diamondLow, diamondHigh);
        for (const auto& sample : r.samples) {
            if (sample.calendarHours > hours) break;
            ProgressionRow row;
            row.player = player.name;
            row.hours = sample.calendarHours;
            row.playHours = sample.playHours;
            row.carLevel = sample.carLevel;
            row.playerLevel = sample.playerLevel;
            rows.push_back(row);
        }
    }
    game::SettingUtility::Clear();
    return true;
}

}  // namespace

int RunBalanceReport(const CommandLine& cl, game::GameOptions options) {
    const fs::path dir = cl.balanceReportDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "gearyard: cannot make the folder %s\n", dir.c_str());
        return 1;
    }
    const double hours = cl.hours.value_or(24);
    std::vector<const PlayerKind*> kinds;
    for (const PlayerKind& kind : kKinds)
        if (cl.player.empty() || cl.player == kind.name) kinds.push_back(&kind);
    std::vector<ProgressionRow> rows;
#ifndef __EMSCRIPTEN__
    if (kinds.size() > 1) {
        if (!PlayKindsSideBySide(kinds, dir, options, hours, rows)) return 1;
    } else
#endif
        for (const PlayerKind* kind : kinds)
            if (!PlayKind(*kind, dir, options, hours, rows)) return 1;
    if ((cl.player.empty() || cl.player == "simulated") && !SimulateSixPlayers(dir, options, hours, rows))
        return 1;
    // The plot renders offscreen: no display is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    const std::string csv = (dir / "progression.csv").string(), png = (dir / "progression.png").string();
    if (!WriteProgressionCsv(csv, rows, error) ||
        !WriteProgressionPng(png, rows, options.assetsDir, error, KeepGraphicsDriverForLeakReports)) {
        std::fprintf(stderr, "gearyard: %s\n", error.c_str());
        return 1;
    }
    std::printf("balance: wrote %s and %s\n", csv.c_str(), png.c_str());
    return 0;
}

}  // namespace app
