#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/save/EverySaveKey.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/settings/GameSetting.h"

#include "tests/support/RunGame.h"

namespace {

using test_support::RunGame;
using test_support::RunResult;

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: two test runs on one machine must not share a data folder (the
        // game's lock would refuse the second).
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's "Name/0"
        dataDir = std::filesystem::temp_directory_path() /
                  ("gearyard-autoplay-" + std::to_string(::getpid()) + "-" + name);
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
             {"lastLeaveGameUTCTime", "lastGetFreeDiamondUtcTime", "luckyWheelLastDrawDateTime", "checksum"})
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
    game::PersistenceDataCodec::Scramble(bytes, game::PersistenceDataCodec::kScrambleKey);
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

// Each race's end says how it went, and a driver that keeps its hands off finishes its races too.
TEST_F(AutoplayTest, EachRaceLogsItsPlaceTimeAndRewardForEitherDriver) {
    const std::regex line(R"(race: level (\d+) done, place (\d)/(\d), (\d+\.\d) s, reward \S+)");
    for (const char* driver : {"bot", "idle"}) {
        std::filesystem::remove_all(dataDir);
        const RunResult run = RunGame("--headless --autoplay 300 --seed 2 --race-driver " +
                                      std::string(driver) + " --data-dir " + dataDir.string());
        ASSERT_EQ(run.status, 0) << run.output;
        int races = 0;
        for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), line);
             it != std::sregex_iterator(); ++it, ++races) {
            const std::smatch& m = *it;
            EXPECT_EQ(std::stoi(m[1]), races + 1) << driver << ": " << m[0];
            EXPECT_GE(std::stoi(m[2]), 1) << m[0];
            EXPECT_LE(std::stoi(m[2]), std::stoi(m[3])) << m[0];
            // The first race is the short one.
            EXPECT_GT(std::stof(m[4]), races == 0 ? 5.0f : 40.0f) << driver << ": " << m[0];
        }
        EXPECT_GE(races, 2) << driver << "\n" << run.output;
        EXPECT_NE(run.output.find("race bot: tap collect"), std::string::npos) << driver;
    }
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

// Exit status 2 with the usage for every argument the game cannot run with; none of them may
// start a game (a bad count of seconds would cast to an undefined frame count).
TEST(CommandLineTest, BadArgumentsFailWithUsage) {
    for (const char* args : {"--autoplay",
                             "--autoplay -1",
                             "--size 12",
                             "--scene moon",
                             "--frobnicate",
                             "--headless --autoplay nan",
                             "--headless --autoplay inf",
                             "--headless --autoplay 1e30",
                             "--headless --autoplay 0x10",
                             "--headless --autoplay ' 5'",
                             "--headless",
                             "--headless --autoplay 1 --assets-dir /nonexistent/assets",
                             "--headless --autoplay 1 --screenshot shot.png",
                             "--screenshot shot.png --headless",
                             "--headless --autoplay 1 --race-driver fast",
                             "--race-driver idle",
                             "--race-report",
                             "--headless --race-report --races 0",
                             "--headless --autoplay 1 --races 3",
                             "--headless --race-report --race-cars 2,,40",
                             "--headless --race-report --race-cars 0",
                             "--headless --autoplay 1 --race-cars 2",
                             "--autoplay 1 --soak-check",
                             "--headless --autoplay 1 --frame-times times.txt",
                             "--frame-times",
                             "--render-scale 0.2",
                             "--render-scale 2",
                             "--render-scale fast",
                             "--render-scale"}) {
        const auto never = std::filesystem::temp_directory_path() / "gearyard-never-made";
        const RunResult run = RunGame(std::string(args) + " --data-dir " + never.string());
        EXPECT_FALSE(std::filesystem::exists(never)) << args;
        ASSERT_TRUE(WIFEXITED(run.status)) << args;
        EXPECT_EQ(WEXITSTATUS(run.status), 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: gearyard"), std::string::npos) << args << "\n" << run.output;
        EXPECT_EQ(run.output.find("procedure:"), std::string::npos) << args << "\n" << run.output;
    }
    EXPECT_EQ(RunGame("--help").status, 0);
}

// A new player, played by the bot for five minutes: the guide ends (its last step saved) and the
// best car gets to level 4.
TEST_F(AutoplayTest, TheBotFollowsTheWholeGuideAndReachesTheLevelFourCar) {
    const RunResult run = RunGame("--headless --autoplay 300 --seed 1 --data-dir " + dataDir.string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("guide: step 7 done"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" errors=0"), std::string::npos) << run.output;
    const nlohmann::json save = Save(dataDir);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["guideStep"], 9);
    EXPECT_GE(save["maxUnlockCarLevel"].get<int>(), 4);
}

TEST_F(AutoplayTest, ASecondGameOnTheSameDataFolderIsRefused) {
    std::filesystem::create_directories(dataDir);
    const int fd = ::open((dataDir / "gearyard.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // the first game holds the folder
    const RunResult run = RunGame("--headless --autoplay 1 --data-dir " + dataDir.string());
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
    EXPECT_NE(run.output.find("another Gearyard is already running on the data folder"), std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(dataDir / "save.config"));
    ::close(fd);
    EXPECT_EQ(RunGame("--headless --autoplay 1 --data-dir " + dataDir.string()).status, 0);
}

// A table that does not read whole stops the game before it begins: exit 1 naming the file, and the
// save is exactly as it was.
TEST_F(AutoplayTest, ADamagedTableStopsTheGameAndLeavesTheSave) {
    namespace fs = std::filesystem;
    const fs::path assets = dataDir / "assets";
    fs::create_directories(assets);
    fs::copy(fs::path(GEARYARD_BIN_DIR) / "Assets", assets / "Assets", fs::copy_options::recursive);
    const fs::path table = assets / "Assets" / "Game" / "Table" / "Vehicle.bytes";
    fs::resize_file(table, fs::file_size(table) - 5);
    const fs::path data = dataDir / "data";
    fs::create_directories(data);
    const std::string save = R"({"raceLevel": 3, "slotCarLevels": [20, 25, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0]})";
    std::ofstream(data / "save.config") << save;

    const RunResult run =
        RunGame("--headless --autoplay 70 --assets-dir " + assets.string() + " --data-dir " + data.string());
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
    EXPECT_NE(run.output.find("gearyard: cannot start: the game data is damaged (Table/Vehicle.bytes"),
              std::string::npos)
        << run.output;
    std::ifstream in(data / "save.config");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), save);
    EXPECT_FALSE(fs::exists(data / "save.config.bak"));
}

TEST_F(AutoplayTest, ASaveThatFailsAtQuitEndsTheRunWithAnError) {
    // A folder where the temporary file goes makes every write fail.
    std::filesystem::create_directories(dataDir / "save.config.tmp" / "blocker");
    const RunResult run = RunGame("--headless --autoplay 1 --data-dir " + dataDir.string());
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.output;
    EXPECT_NE(run.output.find("the save could not be written at quit"), std::string::npos) << run.output;
}

// One seed per test, so each run keeps its own time limit and the seeds run side by side.
class AutoplayLogTest : public AutoplayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AutoplayLogTest, TwentyGameMinutesOfPlayLogNoWarningOrError) {
    // Races, the garage and a run that ends in the middle of a race: every line of the log is news
    // a player would not want, so none may be a warning or an error.
    const std::string seed = GetParam();
    const RunResult r =
        RunGame("--headless --autoplay 1200 --seed " + seed + " --data-dir " + dataDir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("race: level 3 done"), std::string::npos) << "seed " << seed;
    size_t at = 0;
    for (std::string line; at < r.output.size();) {
        const size_t end = r.output.find('\n', at);
        line = r.output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? r.output.size() : end + 1;
        EXPECT_EQ(line.find("] warning: "), std::string::npos) << "seed " << seed << ": " << line;
        EXPECT_EQ(line.find("] error: "), std::string::npos) << "seed " << seed << ": " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayLogTest, ::testing::Values("6", "11"));
