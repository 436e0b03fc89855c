/*
 * Reads the command line, settles the assets and data folders and hands over to one mode, whose
 * result becomes the exit code. The order of the tests matters: the sample save, the replay and
 * the two reports leave before the data folder is copied or locked here. The modes after them play
 * either on a copy or under a lock on the folder itself. Headless autoplay lives here too: it
 * steps the game with the bots at a fixed rate, prints a summary and can run the soak checks.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/BalanceReport.h"
#include "app/CommandLine.h"
#include "app/DataFolderCopy.h"
#include "app/DataFolderLock.h"
#include "app/HostModes.h"
#include "app/RaceReport.h"
#include "app/StopSignals.h"
#include "app/bot/GarageBot.h"
#include "app/bot/RaceBot.h"
#include "app/bot/SampleSave.h"
#include "app/figures/RunCounters.h"
#include "app/figures/SoakMonitor.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/EngineModules.h"
#include "game/data/save/GameDataSystem.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/runtime/systems/RunStats.h"

namespace {

// Linux links /proc/self/exe to the running binary, so the folder is right even when the program
// was found through PATH or a symbolic link. The fallback resolves argv0 against the working
// directory.
std::string ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0);
    return self.parent_path().string();
}

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives /data/gearyard; with
// neither variable the working directory is used.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/gearyard";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/gearyard";
    return ".";
}

// `autoplaySeconds` must be set, as it is dereferenced unchecked. Returns 0 for a good run, 1 when
// the launch or the last save failed and 3 when a soak rule broke.
int RunAutoplay(const app::CommandLine& cl, game::GameOptions options) {
    // Comes first, so that a signal during the launch also ends the loops below and still reaches
    // the shutdown.
    app::CatchStopSignals();
    engine::Engine engine(options.seed);
    // Null backends: effects still simulate and sounds still keep time, nothing is shown or heard.
    engine::InstallModules(engine, {options.assetsDir, nullptr, /*sound=*/false});
    // The counters listen on the current engine's bus: they must come after the engine, and before
    // the bootstrap so that no event of the launch is missed.
    const app::RunCounters counters;
    game::GameBootstrap bootstrap(engine, options);
    bootstrap.Start();
    const float step = 1.0f / 60.0f;
    // The cast cuts off the fraction, so the half rounds to the nearest frame: 10 s gives 600
    // frames, where a quotient just under 600 would give 599.
    const long frames = static_cast<long>(*cl.autoplaySeconds / step + 0.5f);
    app::GarageBot garageBot(engine, *cl.autoplaySeconds);
    app::RaceBot::Driver driver = app::RaceBot::Driver::Bot;
    app::RaceBot::ParseDriver(cl.raceDriver, driver);
    app::RaceBot raceBot(engine, driver);
    std::unique_ptr<app::SoakMonitor> soak;
    if (cl.soakCheck) soak = std::make_unique<app::SoakMonitor>(engine, counters);
    long played = 0;
    for (; played < frames && game::RunStats::Get().launchFailure.empty() && !app::StopSignal(); ++played) {
        // Both bots act before the frame, and the monitor looks at what the frame left.
        garageBot.Update(step);
        raceBot.Update(step);
        engine.Frame(step);
        if (soak) soak->AfterFrame(step);
    }
    // However short the run, the summary shows the game it loaded.
    for (int i = 0; i < 600 && !game::GameDataSystem::Get() && game::RunStats::Get().launchFailure.empty() &&
                    !app::StopSignal();
         ++i)
        engine.Frame(step);
    if (const std::string failure = game::RunStats::Get().launchFailure; !failure.empty()) {
        engine.Shutdown();
        std::fprintf(stderr, "gearyard: cannot start: %s\n", failure.c_str());
        return 1;
    }

    // Copied out while the game is still running. If no game data has loaded by now, the zeros are
    // printed.
    int maxCarLevel = 0, playerLevel = 0, diamonds = 0;
    std::string coins = "0";
    if (auto* data = game::GameDataSystem::Get()) {
        maxCarLevel = data->MaxUnlockCarLevel();
        playerLevel = data->PlayerLevel();
        diamonds = data->DiamondCount();
        coins = data->CoinCount().str();
    }
    engine.Shutdown();  // saves
    double seconds = *cl.autoplaySeconds;
    if (const int signal = app::StopSignal()) {
        // A stopped run reports the time it really played: 1800 frames are 30 s, whatever was
        // asked for.
        seconds = static_cast<double>(played) * step;
        std::fprintf(stderr,
                     "gearyard: stopped by signal %d after %g s of play; the game shut down and saved\n",
                     signal, seconds);
    }
    std::printf(
        "autoplay: seconds=%g races=%d merges=%d purchases=%d max_car_level=%d player_level=%d coins=%s "
        "diamonds=%d errors=%d\n",
        seconds, counters.Races(), counters.Merges(), counters.Purchases(), maxCarLevel, playerLevel,
        coins.c_str(), diamonds, engine::Log::ExceptionCount());
    if (soak) {
        std::fputs(soak->Report().c_str(), stdout);
        if (!soak->Checks().Breaches().empty()) return 3;
    }
    // Has to be read after the shutdown, whose own save is the one in question.
    if (game::RunStats::Get().lastSaveFailed) {
        std::fprintf(
            stderr,
            "gearyard: the save could not be written at quit; progress since the last save is lost\n");
        return 1;
    }
    return 0;
}

// Never beside a running game, and never over a save that is there.
int WriteSampleSave(const std::string& dataDir) {
    app::DataFolderLock lock;
    std::string error;
    if (!lock.Take(dataDir, error)) {
        std::fprintf(stderr, "gearyard: %s\n", error.c_str());
        return 1;
    }
    const std::string path = dataDir + "/save.config";
    std::error_code ec;
    // Looked up before the write, since afterwards a save is there either way. symlink_status does
    // not follow links, so even a link to nowhere counts as a save.
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (!app::WriteSampleSaveIfMissing(dataDir)) {
        std::fprintf(stderr, "gearyard: cannot write a sample save in %s\n", dataDir.c_str());
        return 1;
    }
    std::printf(existed ? "sample save: %s holds a save already, left as it is\n" : "sample save: %s\n",
                path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine cl;
    if (auto error = app::CommandLine::Parse(args, cl)) {
        std::fprintf(stderr, "gearyard: %s\n%s", error->c_str(), app::CommandLine::Usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(app::CommandLine::Usage(), stdout);
        return 0;
    }
    game::GameOptions options;
    options.headless = cl.headless;
    options.seed = cl.seed;
    options.assetsDir = cl.assetsDir.empty() ? ExecutableDir(argv[0]) : cl.assetsDir;
    options.dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
    options.ads = cl.ads;
    std::error_code ec;
    // Only a folder given on the command line is checked here. With the error code, a path that
    // cannot be read counts as no folder instead of throwing.
    if (!cl.assetsDir.empty() &&
        !std::filesystem::is_directory(std::filesystem::path(cl.assetsDir) / "Assets", ec)) {
        std::fprintf(stderr, "gearyard: --assets-dir %s holds no Assets folder\n%s", cl.assetsDir.c_str(),
                     app::CommandLine::Usage());
        return 2;
    }

    // Takes the folder's lock itself, so it has to leave before main takes one.
    if (cl.writeSampleSave) return WriteSampleSave(options.dataDir);
    // A replay plays in a data folder of its own: it never touches the player's.
    if (!cl.replayFile.empty()) return app::RunReplay(cl, options);
    // The report plays saves of its own beside the report, not the data folder.
    if (!cl.balanceReportDir.empty()) return app::RunBalanceReport(cl, options);
    // So does the race report.
    if (cl.raceReport) return app::RunRaceReport(cl, options);
    // A screenshot never writes the player's save, and a bot left to the player's own folder plays
    // a copy of it: either would take the next real start's offline earnings, or play on a save
    // another game holds.
    app::DataFolderCopy copy;
    // A screenshot works on a copy even with --data-dir; autoplay does so only without it.
    const bool onCopy = !cl.screenshotFile.empty() || (cl.autoplaySeconds && cl.dataDir.empty());
    if (onCopy) {
        std::string error;
        if (!copy.Make(options.dataDir, error)) {
            std::fprintf(stderr, "gearyard: %s\n", error.c_str());
            return 1;
        }
        if (cl.screenshotFile.empty())
            std::fprintf(stderr,
                         "gearyard: the bot plays on a copy of the save in %s, which stays as it is "
                         "(--data-dir DIR plays on DIR itself)\n",
                         options.dataDir.c_str());
        // From here on the mode sees only the copy. `copy` is declared outside this block so that
        // it lives until the mode has returned.
        options.dataDir = copy.Folder();
    }
    // Declared outside the block below, so the lock object lives until main returns. A copy is
    // this run's own and needs no lock.
    app::DataFolderLock lock;
    if (!onCopy) {
        std::string error;
        if (!lock.Take(options.dataDir, error)) {
            std::fprintf(stderr, "gearyard: %s\n", error.c_str());
            return 1;
        }
    }
    // The first match wins. Autoplay without --headless is not taken here and, if no other mode is
    // asked for, goes on to the window.
    if (cl.headless && cl.autoplaySeconds) return RunAutoplay(cl, options);
    if (!cl.labelCheckDir.empty()) return app::RunLabelCheck(cl, options);
    if (!cl.screenshotFile.empty()) return app::RunScreenshot(cl, options);
    return app::RunWindowed(cl, options);
}
