/*
 * Loads a recorded race and plays it where the command line asks: in a screenshot, in a window, or
 * headless right here. In the headless loop the playback acts before the frame and also chooses
 * its time step, until it is done or the launch has failed.
 */
#include <cstdio>
#include <memory>

#include "app/HostModes.h"
#include "engine/core/Engine.h"
#include "engine/host/EngineModules.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/replay/ReplayPlayback.h"
#include "game/runtime/systems/RunStats.h"

namespace app {

int RunReplay(const CommandLine& cl, game::GameOptions options) {
    game::ReplayPlayback playback;
    std::string error;
    if (!playback.Load(cl.replayFile, options.assetsDir, error)) {
        std::fprintf(stderr, "gearyard: cannot replay %s\n", error.c_str());
        return 1;
    }
    // Comes before the choice of host, so that whichever one runs gets the options the playback
    // returns, seed included.
    options = playback.Options(options, error);
    if (!error.empty()) {
        std::fprintf(stderr, "gearyard: %s\n", error.c_str());
        return 1;
    }
    if (!cl.screenshotFile.empty()) return RunScreenshot(cl, options, &playback);
    if (!cl.headless) return RunWindowed(cl, options, &playback);

    engine::Engine engine(options.seed);
    engine::InstallModules(engine, {options.assetsDir, nullptr, /*sound=*/false});
    game::GameBootstrap bootstrap(engine, options);
    bootstrap.Start();
    playback.Attach(engine);
    while (!playback.Done() && game::RunStats::Get().launchFailure.empty()) {
        playback.BeforeFrame();
        engine.Frame(playback.FrameDelta(1.0f / 60.0f));
    }
    // Taken while the engine is still up, but printed only if the launch did not fail.
    const std::string line = playback.ResultLine();
    engine.Shutdown();
    if (const std::string failure = game::RunStats::Get().launchFailure; !failure.empty()) {
        std::fprintf(stderr, "gearyard: cannot start: %s\n", failure.c_str());
        return 1;
    }
    std::printf("%s\n", line.c_str());
    return playback.Matched() ? 0 : 1;
}

}  // namespace app
