#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/save/LocalDate.h"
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

// The bots play a long garage visit between two races; every race kept (the best per road style)
// plays back to the same result and hash, however the garage got there: the garage's pooled forms,
// its windows and the frame the race's load ends on never shift what the race draws. The player's
// data folder is not touched by the replay.
TEST_F(ReplayCommandTest, ARaceAfterALongGarageVisitPlaysBackHeadlessToTheSameResult) {
    for (int seed : {3, 6, 8}) {
        // A player past the guide and today's calendar, in the garage.
        const std::filesystem::path data = dir / ("data-" + std::to_string(seed));
        std::filesystem::create_directories(data);
        std::ofstream(data / "save.config")
            << R"({"raceLevel": 2, "maxUnlockCarLevel": 3, "currentSelectedCarLevel": 3, "playerLevel": 2,)"
            << R"( "guideStep": 9, "dailyRewardShownDate": ")" << game::FormatDate(game::TodayLocal())
            << R"("})";
        const RunResult run = RunGame("--headless --autoplay 400 --seed " + std::to_string(seed) +
                                      " --data-dir " + data.string());
        ASSERT_EQ(ExitCode(run), 0) << run.output;
        const auto saveTime = std::filesystem::last_write_time(data / "save.config");
        int afterAVisit = 0;
        for (const auto& entry : std::filesystem::directory_iterator(data / "replays")) {
            const std::string file = entry.path().string();
            const RunResult replay = RunGame("--headless --replay " + file);
            EXPECT_EQ(ExitCode(replay), 0) << seed << "\n" << replay.output;
            const size_t level = replay.output.find("\nreplay: " + file + " level=");
            ASSERT_NE(level, std::string::npos) << replay.output;
            // Past the first race, the bot's garage visit of minutes came before it.
            if (std::stoi(replay.output.substr(level + file.size() + 16)) >= 3) ++afterAVisit;
            EXPECT_NE(replay.output.find(" matches=yes"), std::string::npos) << seed << "\n" << replay.output;
        }
        EXPECT_GT(afterAVisit, 0) << seed << "\n" << run.output;
        EXPECT_EQ(std::filesystem::last_write_time(data / "save.config"), saveTime);
    }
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
