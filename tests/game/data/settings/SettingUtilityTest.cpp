/*
 * Checks loading of the setting records from JSON asset files, on disk and through a real engine.
 * The fixture gives each test a temporary asset root and collects logged errors; a test writes or
 * copies assets there, drives the load coroutine frame by frame, then reads the records through
 * static accessors. Those records outlive a single test, so the fixture clears them before and
 * after. The last test does without the fixture and its resource manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/runtime/systems/GameLogicException.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Asset base names, without folder or extension. A record missing here would get no file from
// WriteAll, and AllLoaded would stay false.
const char* const kNames[] = {"GameSetting",           "FirstLevelAiSetting",     "NormalLevelAiSetting",
                              "RoadEntityNameSet",     "RegionFlagSpriteNameSet", "MergeCarSetting",
                              "FirstLevelRoadSetting", "NormalRoadSetting",       "AiCarSetting",
                              "ReportSetting",         "AdvertisementSetting"};

// An engine with a resource manager over an asset root of its own.
class SettingLoadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SettingUtility::Clear();
        // The running test's name is part of the path, so tests run in parallel processes do not
        // delete each other's files.
        root = fs::temp_directory_path() /
               ("gearyard_settings_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "Assets/Game/Setting");
        engine.AddModule<engine::ResourceManager>(engine::FramePhase::Resources, root.string());
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must go before the fixture does; a later error
        // would be appended to a destroyed vector.
        engine::Log::SetSink({});
        SettingUtility::Clear();
        fs::remove_all(root);
    }

    void Write(const std::string& name, const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load starts. Writing a name again replaces its content.
        std::ofstream(root / "Assets/Game/Setting" / (name + ".asset")) << json;
    }
    void WriteAll() {
        // An empty object parses, leaving each record at its default values.
        for (const char* name : kNames) Write(name, "{}");
    }
    // Runs the load to its end; returns the frames it took.
    int Load() {
        bool done = false;
        // The closure needs a name: the coroutine reaches its captures through it after
        // suspending, so it must live through the frame loop.
        auto task = [&]() -> engine::Task<> {
            co_await SettingUtility::LoadSettingsAsync();
            done = true;
        };
        engine.Routines().Start(task());
        int frames = 0;
        // The cap turns a load that never finishes into a return value of 100 instead of a hang.
        while (!done && frames < 100) {
            engine.Frame(1.0f / 60);
            ++frames;
        }
        return frames;
    }

    engine::Engine engine;
    fs::path root;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(SettingLoadFixture, LoadsAllElevenRecordsTogether) {
    WriteAll();
    Write("GameSetting", R"({"roadWidth": 12})");
    Write("NormalLevelAiSetting", R"({"aiCount": 7})");
    Write("AiCarSetting", R"({"forwardSpeed": 60})");
    const int frames = Load();
    EXPECT_LE(frames, 3);  // one batch of loads, not eleven in a row
    EXPECT_TRUE(SettingUtility::AllLoaded());
    EXPECT_EQ(SettingUtility::GameSetting().roadWidth, 12);
    EXPECT_EQ(SettingUtility::GameSetting().RoadHalfWidth(), 6);
    EXPECT_EQ(SettingUtility::NormalLevelAiSetting().aiCount, 7);
    // Still the default, so the 7 written for the normal level did not leak into this record.
    EXPECT_EQ(SettingUtility::FirstLevelAiSetting().aiCount, 0);
    EXPECT_EQ(SettingUtility::NormalRoadSetting().roadUnitCount, 100);
    SettingUtility::AiCarSetting().OverrideForwardSpeed(70);
    EXPECT_EQ(SettingUtility::AiCarSetting().ForwardSpeed(), 70);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingLoadFixture, AMissingOrBrokenAssetLeavesOnlyItsRecordEmpty) {
    WriteAll();
    fs::remove(root / "Assets/Game/Setting/NormalRoadSetting.asset");
    // One unknown key rejects the whole record, even beside another key.
    Write("ReportSetting", R"({"attributionDevKey": "x", "extra": true})");
    Load();
    EXPECT_FALSE(SettingUtility::AllLoaded());
    EXPECT_TRUE(SettingUtility::HasGameSetting());
    EXPECT_EQ(SettingUtility::FirstLevelRoadSetting().roadUnitCount, 100);
    try {
        SettingUtility::NormalRoadSetting();
        FAIL() << "an empty record must not be readable";
    } catch (const GameLogicException& e) {
        EXPECT_STREQ(e.what(), "setting not loaded: Setting/NormalRoadSetting.asset");
    }
    EXPECT_THROW(SettingUtility::ReportSetting(), GameLogicException);
    // Stops the test here on a wrong count, before the indexing below could run past the end.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Assets/Game/Setting/NormalRoadSetting.asset"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "Setting/ReportSetting.asset: unknown key 'extra'");
}

TEST_F(SettingLoadFixture, TheShippedAssetsAllLoad) {
    // Drops the empty folder from SetUp; the copy then creates Setting itself, needing just its
    // parent to exist.
    fs::remove_all(root);
    fs::create_directories(root / "Assets/Game");
    fs::copy(fs::path(GEARYARD_SOURCE_DIR) / "assets/Game/Setting", root / "Assets/Game/Setting");
    Load();
    EXPECT_TRUE(SettingUtility::AllLoaded());
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GT(SettingUtility::GameSetting().roadWidth, 0);
    EXPECT_GT(SettingUtility::FirstLevelAiSetting().aiCount, 0);
}

TEST(SettingUtilityTest, WithoutAResourceManagerEverythingStaysEmpty) {
    engine::Engine engine;
    // Filled beforehand so that the final check proves the load emptied it.
    SettingUtility::SetGameSetting(std::make_shared<GameSetting>());
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    auto task = SettingUtility::LoadSettingsAsync();
    engine::Log::SetSink({});
    // No frame has run, so the load must finish within the call itself.
    EXPECT_TRUE(task.IsDone());
    EXPECT_FALSE(SettingUtility::HasGameSetting());
}
