#include "app/BalanceReport.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/LeakSuppressions.h"
#include "app/bot/GarageBot.h"
#include "app/bot/RaceBot.h"
#include "app/figures/ProgressionLog.h"
#include "app/figures/SoakChecks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/EngineModules.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/VehicleTable.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/launch/GameBootstrap.h"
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
        row.races = game::RunStats::Get().races;
        row.rewardsTaken = game::RunStats::Get().rewardsTaken;
        rows.push_back(row);
    }

    const PlayerKind& kind;
    game::GameOptions options;
    double hours;
    double calendar = 0, played = 0;
    int carLevel = 1;
    int topLevel = 0;  // known once the tables are loaded
    bool failed = false;
    int sessions = 0;
    std::vector<ProgressionRow> rows;
};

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
    std::vector<ProgressionRow> rows;
    for (const PlayerKind& kind : kKinds) {
        if (!cl.player.empty() && cl.player != kind.name) continue;
        // A new save of its own for every kind, beside the report.
        std::string saveName = "save-";
        saveName += kind.name;
        const fs::path save = dir / saveName;
        fs::remove_all(save, ec);
        fs::create_directories(save, ec);
        options.dataDir = save.string();
        const auto wallStart = std::chrono::steady_clock::now();
        Player player(kind, options, hours);
        std::vector<ProgressionRow> played = player.Play();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (played.empty()) {
            std::fprintf(stderr, "gearyard: the %s player could not play\n", kind.name);
            return 1;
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
                std::printf("balance: %s car level %d after %.1f h (day %.1f)\n", kind.name, level, at,
                            at / 24);
            else
                std::printf("balance: %s car level %d not reached\n", kind.name, level);
        }
        rows.insert(rows.end(), played.begin(), played.end());
    }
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
