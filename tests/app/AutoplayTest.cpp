#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/save/SaveKeys.h"
#include "game/data/settings/GameSetting.h"

namespace {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult RunGame(const std::string& args) {
    RunResult r;
    const std::string command = std::string(GEARYARD_BIN_DIR) + "/gearyard " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    r.status = pclose(pipe);
    return r;
}

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("gearyard-autoplay-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    // The save a run left in `dir`, unscrambled.
    static nlohmann::json Save(const std::filesystem::path& dir) {
        std::ifstream in(dir / "save.config", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        game::PersistenceDataCodec::Scramble(bytes, game::GameSetting().saveScrambleKey);
        return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    }
    // FNV-1a over the save's text without the keys that hold the wall clock (when the player
    // left, the last free diamond, the last lucky draw): everything else is the game the seed
    // played.
    static uint64_t GameHash(nlohmann::json save) {
        for (const char* clock :
             {"lastLeaveGameUTCTime", "lastGetFreeDiamondUtcTime", "luckyWheelLastDrawDateTime"})
            save.erase(clock);
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : save.dump()) h = (h ^ c) * 1099511628211ull;
        return h;
    }
    std::filesystem::path dataDir;
};

}  // namespace

TEST_F(AutoplayTest, ANewPlayerLaunchesIntoTheFirstRaceAndLeavesAScrambledSave) {
    const RunResult run = RunGame("--headless --autoplay 5 --seed 3 --data-dir " + dataDir.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("procedure: ProcedureLaunch"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("procedure: ProcedureFirstRace"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nautoplay: seconds=5 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" errors=0"), std::string::npos) << run.output;

    std::ifstream in(dataDir / "save.config", std::ios::binary);
    ASSERT_TRUE(in) << "no save file";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(nlohmann::json::accept(bytes.begin(), bytes.end())) << "the device save is scrambled";
    game::PersistenceDataCodec::Scramble(bytes, game::GameSetting().saveScrambleKey);
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
    for (const char* key : game::testing::kEverySaveKey) EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(json["slotCarLevels"].size(), 12u);
    EXPECT_EQ(json["raceLevel"], 1);
}

TEST_F(AutoplayTest, TheBotPlaysTheFirstRaceTheGarageAndRacesOnFromIt) {
    const RunResult run = RunGame("--headless --autoplay 400 --seed 1 --data-dir " + dataDir.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t first = run.output.find("procedure: ProcedureFirstRace");
    const size_t garage = run.output.find("procedure: ProcedureMerge", first);
    const size_t race = run.output.find("procedure: ProcedureRace", garage);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_NE(garage, std::string::npos) << run.output;
    EXPECT_NE(race, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("race bot: tap collect"), std::string::npos) << run.output;
    const size_t races = run.output.find(" races=");
    ASSERT_NE(races, std::string::npos) << run.output;
    EXPECT_GE(std::stoi(run.output.substr(races + 7)), 2) << run.output;
    EXPECT_NE(run.output.find(" errors=0"), std::string::npos) << run.output;
}

// A seed replays the same game: the saved state of two runs hashes the same, and so does the
// summary line.
TEST_F(AutoplayTest, TheSameSeedReplaysTheSameGame) {
    const RunResult a = RunGame("--headless --autoplay 3 --seed 9 --data-dir " + (dataDir / "a").string());
    const RunResult b = RunGame("--headless --autoplay 3 --seed 9 --data-dir " + (dataDir / "b").string());
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    const nlohmann::json saveA = Save(dataDir / "a"), saveB = Save(dataDir / "b");
    ASSERT_TRUE(saveA.is_object() && saveB.is_object());
    EXPECT_EQ(GameHash(saveA), GameHash(saveB)) << saveA.dump() << "\n" << saveB.dump();
    auto summary = [](const std::string& out) { return out.substr(out.find("\nautoplay:")); };
    EXPECT_EQ(summary(a.output), summary(b.output));
}

TEST(CommandLineTest, BadArgumentsFailWithUsage) {
    for (const char* args : {"--autoplay", "--autoplay -1", "--size 12", "--scene moon", "--frobnicate"}) {
        const RunResult run = RunGame(args);
        EXPECT_NE(run.status, 0) << args;
        EXPECT_NE(run.output.find("usage: gearyard"), std::string::npos) << args << "\n" << run.output;
    }
    EXPECT_EQ(RunGame("--help").status, 0);
}
