#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/EngineModules.h"
#include "engine/platform/Screen.h"
#include "game/flow/launch/GameBootstrap.h"

namespace gametest {

// The real game, headless, on the built assets, in a 720 x 1280 portrait screen and a data folder
// of its own per test case (CTest runs cases side by side). A test may launch, stop and launch
// again on the same folder, as a player restarts the game.
class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir =
            std::filesystem::temp_directory_path() / ("gearyard-" + std::string(info->test_suite_name()) +
                                                      "-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        Stop();
        std::filesystem::remove_all(dataDir);
    }

    // Starts the game on the data folder, stopping a running one first; `configure` may change
    // the options (plain JSON saves unless it says otherwise).
    void Launch(uint64_t seed = 1, const std::function<void(game::GameOptions&)>& configure = {}) {
        Stop();
        game::GameOptions options;
        options.headless = true;
        options.seed = seed;
        options.assetsDir = GEARYARD_ASSET_ROOT;
        options.dataDir = dataDir.string();
        options.developerSave = true;
        if (configure) configure(options);
        engine = std::make_unique<engine::Engine>(seed);
        engine::InstallModules(*engine, {options.assetsDir, nullptr, false});
        engine->Require<engine::Screen>().SetSize(720, 1280);
        bootstrap = std::make_unique<game::GameBootstrap>(*engine, options);
        engine::Log::ResetCounters();
        bootstrap->Start();
    }
    // Shuts the game down (it saves); nothing when none runs.
    virtual void Stop() {
        bootstrap.reset();
        engine.reset();
    }

    void Frame() { engine->Frame(1.0f / 60); }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
    }
    // Runs frames until the condition holds; false when it did not within the time.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<game::GameBootstrap> bootstrap;
};

}  // namespace gametest
