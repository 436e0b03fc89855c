/*
 * Starts the whole game headless for a garage test: it writes a save into a temporary directory,
 * loads the tables, builds the engine and the bootstrap, runs three seconds and requires the
 * garage to be open. A test then acts through taps and drags at the screen centres of nodes, and
 * reads the outcome from forms, game data, the save file or the captured log. Launch has to come
 * before those helpers. TearDown undoes the process-wide clock and log sink, which point into the
 * fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/host/EngineModules.h"
#include "engine/platform/FocusEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/ProcedureRace.h"
#include "game/garage/earnings/IdleCoinEarningSystem.h"
#include "game/garage/earnings/OfflineCoinEarningSystem.h"
#include "game/garage/earnings/OfflineEarningsForm.h"
#include "game/garage/purchase/QuickBuyButton.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/garage/slots/MergeController.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace garage_test {

using namespace game;
namespace fs = std::filesystem;

// A fixed time in UTC seconds, so absences and cool-downs come out as exact numbers.
constexpr int64_t kNow = 1'800'000'000;

// The real game on the built assets, entered into the garage with the given save.
class GarageFixture : public ::testing::Test {
protected:
    void Launch(nlohmann::json save) {
        // The process id and the test name keep tests that run side by side out of each other's
        // saves.
        dataDir =
            fs::temp_directory_path() / ("gearyard-garage-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // Set whatever the test passed, unlike the defaults below, which fill in missing keys
        // only.
        save["raceLevel"] = 2;
        if (!save.contains("gameLaunchTimes")) save["gameLaunchTimes"] = 3;
        // A player past the onboarding guide: its overlay would cover the garage.
        if (!save.contains("guideStep")) save["guideStep"] = 9;
        // Today's daily reward taken (a date after any test's today): its window stays shut.
        if (!save.contains("dailyRewardLastClaimDate")) save["dailyRewardLastClaimDate"] = "9999/12/31";
        // Leaving at the present moment means an absence of zero seconds, so no offline earnings
        // are due.
        if (!save.contains("lastLeaveGameUTCTime")) save["lastLeaveGameUTCTime"] = kNow;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game reads it.
        std::ofstream(dataDir / "save.config") << save.dump();
        // Reads the member at each call, so a test moves the time by assigning to it.
        CommonUtility::SetUtcClock([this] { return now; });
        // Other suites leave their own tables behind; the save is checked against the game's.
        for (const char* table : {"Vehicle", "Level", "VehicleGoldPrice"}) {
            std::ifstream in(
                fs::path(GEARYARD_ASSET_ROOT) / "Assets/Game/Table" / (std::string(table) + ".bytes"),
                std::ios::binary);
            // The extra parentheses stop this from being read as a function declaration.
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            if (std::string(table) == "Vehicle")
                VehicleTable::Parse(bytes);
            else if (std::string(table) == "Level")
                LevelTable::Parse(bytes);
            else
                VehicleGoldPriceTable::Parse(bytes);
        }
        GameOptions options;
        options.headless = true;
        options.assetsDir = GEARYARD_ASSET_ROOT;
        options.dataDir = dataDir.string();
        options.developerSave = true;
        options.ads = ads;
        engine = std::make_unique<engine::Engine>(7);
        engine::InstallModules(*engine, {options.assetsDir, nullptr, /*sound=*/false});
        bootstrap = std::make_unique<GameBootstrap>(*engine, options);
        engine::Log::ResetCounters();
        // Installed before Start, so the log also holds the lines written while the game starts.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
        bootstrap->Start();
        engine->RunFor(3.0f);
        ASSERT_NE(Garage(), nullptr) << "the garage did not open";
    }
    // The bootstrap goes first because it was built on the engine. The sink is removed after both,
    // so lines logged during shutdown are still captured, and the exception count is read last to
    // include shutdown. Calling this a second time is harmless, which a test that launches several
    // times in a loop depends on.
    void TearDown() override {
        bootstrap.reset();
        engine.reset();
        engine::Log::SetSink({});
        CommonUtility::SetUtcClock({});
        fs::remove_all(dataDir);
        EXPECT_EQ(engine::Log::ExceptionCount(), 0);
    }
    CarMergeMainForm* Garage() { return UIUtility::GetForm<CarMergeMainForm>(FormType::CarMergeMainForm); }
    // Needs an open garage, since it goes through the form.
    MergeController& Grid() { return Garage()->GetMergeController(); }
    GameDataSystem& Data() { return *GameDataSystem::Get(); }
    // Refreshes the rectangle before reading it, so the point matches the present layout. The node
    // needs a RectTransform.
    static glm::vec2 Centre(engine::Node& node) {
        auto* rect = engine::RectTransform::Of(node);
        rect->Refresh();
        return rect->ScreenRect().Center();
    }
    // Slots count from 0, and the index must be below the number of slots the garage has now.
    glm::vec2 SlotCentre(int i) {
        return Centre(Grid().AllSlots()[static_cast<size_t>(i)]->ValidateRectTrans().GetNode());
    }
    // One frame follows the drag: enough for the drop to be handled, too short for a merge
    // animation to end.
    void DragSlot(int from, glm::vec2 to) {
        engine::PointerInput::Current()->Drag(SlotCentre(from), to, 8);
        engine->Frame(1.0f / 60);
    }
    void Tap(engine::Node& node) {
        engine::PointerInput::Current()->Click(Centre(node));
        engine->Frame(1.0f / 60);
    }
    // What the save file holds now, as a kill would leave it after the last write.
    nlohmann::json SavedFile() {
        // Pending writes are finished first, or the read below could find an older file.
        if (auto* data = GameDataSystem::Get()) data->FinishSaves();  // written off the main thread
        std::ifstream in(dataDir / "save.config");
        return nlohmann::json::parse(in);
    }
    // Counts lines, not occurrences. The log is not cleared between launches within one test.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    // Running frames does not advance this; a test changes it by hand.
    int64_t now = kNow;
    // The stand-in advertisement's behaviour ("never-ready": no advertisement is ever offered).
    std::string ads = "normal";
    fs::path dataDir;
    // Declared before the bootstrap so that, with members destroyed in reverse order, the engine
    // outlives it.
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameBootstrap> bootstrap;
    std::vector<std::string> log;
};

// A built table file, and a member of the shipped game setting.
inline std::vector<uint8_t> TableBytes(const std::string& table) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(fs::path(GEARYARD_ASSET_ROOT) / "Assets/Game/Table" / (table + ".bytes"),
                     std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Reads the file directly, so a test can use a setting before the game is launched.
inline nlohmann::json ShippedGameSetting() {
    std::ifstream in(fs::path(GEARYARD_ASSET_ROOT) / "Assets/Game/Setting/GameSetting.asset");
    return nlohmann::json::parse(in);
}

// A car level's coins per idle interval, from the vehicle table.
inline BigInteger Earning(int level) {
    // The vehicle table must be parsed already and must contain the level.
    return NumberUtility::ToBigInteger(VehicleTable::Find(level)->CoinEarning());
}

// The position is the slot and the value its car's level, 0 for an empty slot. A new player has
// fewer open slots than the twelve listed.
inline nlohmann::json Slots(std::array<int, 12> levels) { return {{"slotCarLevels", levels}}; }

}  // namespace garage_test
