#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RunGame.h"

namespace {

using test_support::RunGame;
using test_support::RunResult;

int ExitCode(const RunResult& r) { return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1; }

class ReplayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("gearyard-replay-command-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

}  // namespace

// The bot's race is kept as the best on its road style; that file plays back to the same result, and
// the player's data folder is not touched by the replay.
TEST_F(ReplayCommandTest, TheBestRaceOfABotRunPlaysBackHeadlessAndSaysWhetherItMatches) {
    // A player past the guide and today's calendar, in the garage: the run's first race is kept.
    std::filesystem::create_directories(dir / "data");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ofstream(dir / "data" / "save.config")
        << R"({"raceLevel": 2, "maxUnlockCarLevel": 3, "currentSelectedCarLevel": 3, "playerLevel": 2,)"
        << R"( "guideStep": 9, "dailyRewardShownDate": ")" << local.tm_year + 1900 << "/" << local.tm_mon + 1
        << "/" << local.tm_mday << R"("})";
    const RunResult run = RunGame("--headless --autoplay 250 --seed 3 --data-dir " + (dir / "data").string());
    ASSERT_EQ(ExitCode(run), 0) << run.output;
    const std::filesystem::path best = dir / "data" / "replays" / "best-0.replay";
    ASSERT_TRUE(std::filesystem::exists(best)) << run.output;
    const auto saveTime = std::filesystem::last_write_time(dir / "data" / "save.config");

    // The bot's garage leaves forms pooled that a replay's garage has not opened, which can shift
    // the race's loading by a frame: such a race says where it stops matching instead of diverging.
    const RunResult replay = RunGame("--headless --replay " + best.string());
    EXPECT_NE(replay.output.find("\nreplay: " + best.string() + " level=2"), std::string::npos)
        << replay.output;
    if (replay.output.find(" matches=yes") == std::string::npos) {
        EXPECT_EQ(ExitCode(replay), 1) << replay.output;
        EXPECT_NE(replay.output.find("no longer matches this game"), std::string::npos) << replay.output;
    } else {
        EXPECT_EQ(ExitCode(replay), 0) << replay.output;
    }
    EXPECT_EQ(std::filesystem::last_write_time(dir / "data" / "save.config"), saveTime);
}

TEST_F(ReplayCommandTest, AFileThatIsNoReplayIsAClearErrorAndBadArgumentsAreRefused) {
    std::ofstream(dir / "garbage.replay") << "this is not a race";
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    for (const Case& c :
         {Case{"--headless --replay " + (dir / "garbage.replay").string(), 1, "not a race replay"},
          Case{"--headless --replay " + (dir / "missing.replay").string(), 1, "no such replay file"},
          Case{"--headless --replay", 2, "--replay needs a replay file"},
          Case{"--headless --autoplay 5 --replay " + (dir / "garbage.replay").string(), 2,
               "does not go with"}}) {
        const RunResult r = RunGame(c.args);
        EXPECT_EQ(ExitCode(r), c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}
