#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/host/EngineModules.h"
#include "game/data/save/GameDataSystem.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/launch/ProcedureLaunch.h"
#include "game/flow/procedures/ProcedureFirstRace.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/runtime/systems/RunStats.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Launches the real game on the built assets with a save of the given race level (0: no save).
class LaunchFixture : public ::testing::Test {
protected:
    void Launch(int savedRaceLevel) {
        // One folder per process and case: CTest runs the cases of this suite side by side.
        dataDir = fs::temp_directory_path() /
                  ("gearyard-launch-" + std::to_string(getpid()) + "-" + std::to_string(savedRaceLevel));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        if (savedRaceLevel > 0)
            std::ofstream(dataDir / "save.config") << R"({"raceLevel": )" << savedRaceLevel << "}";
        GameOptions options;
        options.headless = true;
        options.assetsDir = GEARYARD_ASSET_ROOT;
        options.dataDir = dataDir.string();
        options.developerSave = true;  // plain JSON, so the test can write it
        engine = std::make_unique<engine::Engine>(7);
        engine::InstallModules(*engine, {options.assetsDir, nullptr, /*sound=*/false});
        bootstrap = std::make_unique<GameBootstrap>(*engine, options);
        engine::Log::ResetCounters();
        bootstrap->Start();
        engine->RunFor(3.0f);
    }
    void TearDown() override {
        bootstrap.reset();
        engine.reset();
        fs::remove_all(dataDir);
    }

    fs::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameBootstrap> bootstrap;
};

}  // namespace

TEST_F(LaunchFixture, TheSavedRaceLevelChoosesTheFirstRaceOrTheGarage) {
    struct Case {
        int savedRaceLevel;
        bool firstRace;
    };
    for (auto [level, firstRace] : {Case{0, true}, Case{1, true}, Case{2, false}, Case{9, false}}) {
        Launch(level);
        auto& procedures = engine->Procedures();
        EXPECT_EQ(procedures.IsCurrent<ProcedureFirstRace>(), firstRace) << level;
        EXPECT_EQ(procedures.IsCurrent<ProcedureMerge>(), !firstRace) << level;
        EXPECT_EQ(engine::Log::ExceptionCount(), 0) << level;
        TearDown();
    }
}

TEST_F(LaunchFixture, LeavesTheFundamentalSystemsAndFormsInPlace) {
    Launch(0);
    // All six fundamental systems, in the order the launch adds them (the registry keeps them in
    // the places they were added to).
    const std::vector<int> fundamental{SystemID::SceneSystem, SystemID::EntitySystem,
                                       SystemID::UISystem,    SystemID::GameDataSystem,
                                       SystemID::SoundSystem, SystemID::VibrationSystem};
    std::vector<int> added;
    for (int id : SystemEntry::instance->ActiveIds())
        if (std::find(fundamental.begin(), fundamental.end(), id) != fundamental.end()) added.push_back(id);
    EXPECT_EQ(added, fundamental);
    EXPECT_TRUE(UIUtility::IsFormOpened(FormType::TipForm));
    EXPECT_TRUE(UIUtility::IsFormOpened(FormType::BlackForm));
    // The first race loads behind the loading screen the launch left open, and closes it once
    // the race is ready.
    engine->RunFor(10.0f);
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FormType::LoadingForm));
    ASSERT_NE(GameDataSystem::Get(), nullptr);
    EXPECT_EQ(GameDataSystem::Get()->GameLaunchTimes(), 1u);
}

namespace {

std::vector<char> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built asset root copied beside the save, so one table can be damaged.
class DamagedTableLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gearyard-damaged-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        RunStats::Get().launchFailure.clear();
    }
    void TearDown() override {
        bootstrap.reset();
        engine.reset();
        RunStats::Get().launchFailure.clear();
        fs::remove_all(root);
    }
    void Launch(float seconds) {
        GameOptions options;
        options.headless = true;
        options.assetsDir = (root / "assets").string();
        options.dataDir = (root / "data").string();
        options.developerSave = true;
        engine = std::make_unique<engine::Engine>(7);
        engine::InstallModules(*engine, {options.assetsDir, nullptr, /*sound=*/false});
        bootstrap = std::make_unique<GameBootstrap>(*engine, options);
        bootstrap->Start();
        engine->RunFor(seconds);
    }

    fs::path root;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameBootstrap> bootstrap;
};

}  // namespace

// A table that does not parse whole stops the launch with the file's name, and the save, its
// backup and the cars in it stay exactly as they were: through autosaves and the quit.
TEST_F(DamagedTableLaunch, StopsTheLaunchAndLeavesTheSaveUntouched) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<char>& bytes);
    };
    const Case cases[] = {
        {"truncated", [](std::vector<char>& b) { b.resize(b.size() * 2 / 3); }},
        {"row count raised", [](std::vector<char>& b) { b[0] = static_cast<char>(b[0] + 1); }},
        {"row count lowered", [](std::vector<char>& b) { b[0] = static_cast<char>(b[0] - 1); }},
        {"trailing bytes",
         [](std::vector<char>& b) {
             b.insert(b.end(), {1, 2, 3});
         }},
    };
    const std::string save =
        R"({"raceLevel": 4, "maxUnlockCarLevel": 30, "slotCarLevels": [20, 25, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0]})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "assets");
        fs::remove_all(root / "data");
        fs::create_directories(root / "data");
        fs::create_directories(root / "assets");
        fs::copy(fs::path(GEARYARD_ASSET_ROOT) / "Assets", root / "assets" / "Assets",
                 fs::copy_options::recursive);
        const fs::path table = root / "assets" / "Assets" / "Game" / "Table" / "Vehicle.bytes";
        std::vector<char> bytes = FileBytes(table);
        c.damage(bytes);
        std::ofstream(table, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<long>(bytes.size()));
        std::ofstream(root / "data" / "save.config") << save;
        std::ofstream(root / "data" / "save.config.bak") << save;

        Launch(65.0f);  // two autosaves
        EXPECT_TRUE(engine->Procedures().IsCurrent<ProcedureLaunch>());
        EXPECT_NE(RunStats::Get().launchFailure.find("Table/Vehicle.bytes"), std::string::npos)
            << RunStats::Get().launchFailure;
        bootstrap.reset();  // the quit
        engine.reset();
        const std::vector<char> expected(save.begin(), save.end());
        EXPECT_EQ(FileBytes(root / "data" / "save.config"), expected);
        EXPECT_EQ(FileBytes(root / "data" / "save.config.bak"), expected);
        EXPECT_FALSE(fs::exists(root / "data" / "save.config.broken"));
        RunStats::Get().launchFailure.clear();
    }
}
