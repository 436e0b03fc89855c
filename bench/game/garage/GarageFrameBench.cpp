/*
 * Measures what frames of the game's garage screen cost, without drawing and with it. Each
 * benchmark builds a Garage, which writes a save into a temporary folder, starts the game on it
 * and runs until the main form is open. The benchmark then steps the engine by hand at 1/60 s per
 * frame. A failed start is carried in the garage's error text, which has to be checked before its
 * engine is used.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/EngineModules.h"
#include "engine/host/Window.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIFormModule.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace {

constexpr int kW = 720, kH = 1280;

// A garage with all twelve slots full and a high car turning in the panel.
std::string FullGarageDataDir() {
    // The process id keeps runs going at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("gearyard-bench-garage-" + std::to_string(getpid()));
    // Ids come round again, so a folder left under the same name is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the save is on disk
    // before the path is returned.
    std::ofstream(dir / "save.config")
        << R"({"raceLevel": 5, "gameLaunchTimes": 5, "playerLevel": 12, "coinCount": "5000000",
              "slotCarLevels": [12, 11, 10, 10, 9, 8, 8, 7, 6, 5, 4, 3], "maxUnlockCarLevel": 12,
              "currentSelectedCarLevel": 12, "lastLeaveGameUTCTime": 4000000000})";
    return dir.string();
}

// CPU time of all the process's threads together, so it can exceed the wall time. With tv_sec 2
// and tv_nsec 500000000 it returns 2.5.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Garage {
    std::string dataDir = FullGarageDataDir();
    std::unique_ptr<engine::Window> window;  // outlives the engine
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<game::GameBootstrap> bootstrap;
    std::string error;

    // An exception while the window, renderer or modules are made ends up in error and leaves
    // bootstrap null.
    explicit Garage(bool rendered) {
        engine::Log::SetLevel(engine::LogLevel::Warning);
        game::GameOptions options;
        options.headless = !rendered;
        options.assetsDir = GEARYARD_ASSET_ROOT;
        options.dataDir = dataDir;
        options.developerSave = true;
        try {
            std::unique_ptr<engine::Renderer> renderer;
            if (rendered) {
                // The final 0 keeps a video driver already set in the environment.
                setenv("SDL_VIDEODRIVER", "offscreen", 0);
                engine::WindowOptions o;
                o.width = kW;
                o.height = kH;
                o.hidden = true;
                o.vsync = false;
                window = std::make_unique<engine::Window>(o);
                renderer = std::make_unique<engine::GlesRenderer>(GEARYARD_ASSET_ROOT);
            }
            engine = std::make_unique<engine::Engine>(1);
            // The renderer is still null here when nothing is to be drawn.
            engine::InstallModules(*engine, {options.assetsDir, std::move(renderer), false});
        } catch (const std::exception& e) {
            error = e.what();
            return;
        }
        engine->Require<engine::Screen>().SetSize(kW, kH);
        auto& render = engine->Require<engine::RenderModule>();
        render.SetFrameSize(kW, kH);
        bootstrap = std::make_unique<game::GameBootstrap>(*engine, options);
        bootstrap->Start();
        render.AddSceneRoot(&engine->Require<engine::SceneManager>().WorldRoot());
        auto& forms = engine->Require<engine::UIFormModule>();
        render.AddUiBackgroundLayer(&forms.BackgroundDrawList());
        render.AddUiLayer(&forms.DrawList());
        // About 240 frames at the default step, run before the check that the form has opened.
        engine->RunFor(4.0f);
        if (!game::UIUtility::IsFormOpened(game::FormType::CarMergeMainForm))
            error = "the garage did not open";
    }
    // The bootstrap was given a reference to the engine, so it goes first. The folder goes last,
    // after everything that was started on it. Resetting a pointer that was never filled does
    // nothing, so a failed start takes the same path.
    ~Garage() {
        bootstrap.reset();
        engine.reset();
        window.reset();
        std::filesystem::remove_all(dataDir);
        engine::Log::SetLevel(engine::LogLevel::Info);
    }
};

void RunFrames(benchmark::State& state, bool rendered) {
    Garage garage(rendered);
    if (!garage.error.empty()) return state.SkipWithError(garage.error.c_str());
    // Read after the garage is up, so the launch is not counted in cpu_ms.
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) garage.engine->Frame(1.0f / 60);
    // At least 1, so the division below never meets zero.
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // A rate counter is divided by the elapsed time: 120 frames in 2 s show as 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames;
}

// One frame of the real garage, full grid, the car turning, nothing drawn.
void BM_GarageFrameHeadless(benchmark::State& state) { RunFrames(state, false); }
// The same drawn at 720 x 1280 (llvmpipe offscreen): the goal is at least 60 fps.
void BM_GarageFrameRendered(benchmark::State& state) { RunFrames(state, true); }

// The first frame after each render scale step (the scenes at 0.85, then the interface with them
// at 0.75), drawn and finished: the worse of the two. The goal is no frame over 50 ms.
void BM_GarageScaleStepFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // A new garage for each round, so the steps start from the initial scale and not from the
        // last one set.
        Garage garage(true);
        if (!garage.error.empty()) return state.SkipWithError(garage.error.c_str());
        engine::Renderer& renderer = garage.engine->Require<engine::RenderModule>().GetRenderer();
        for (int i = 0; i < 10; ++i) garage.engine->Frame(1.0f / 60);
        // Drawing still queued from the ten frames would otherwise be counted in the first step.
        renderer.WaitIdle();
        double worst = 0;
        for (const auto& [scale, interfaceToo] : {std::pair{0.85f, false}, std::pair{0.75f, true}}) {
            renderer.SetRenderScale(scale, interfaceToo);
            const auto start = std::chrono::steady_clock::now();
            garage.engine->Frame(1.0f / 60);
            // The wait belongs to the measured time, which then covers the drawing and not just
            // its submission.
            renderer.WaitIdle();
            worst = std::max(worst,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        // In seconds; UseManualTime reports this value in place of the measured loop time.
        state.SetIterationTime(worst);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_GarageScaleStepFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_GarageFrameHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_GarageFrameRendered)->Unit(benchmark::kMillisecond)->UseRealTime();
