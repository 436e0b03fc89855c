#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

// The bot's races keep the best one per road style; that file plays back to the same result, and
// the player's data folder is not touched by the replay.
TEST_F(ReplayCommandTest, TheBestRaceOfABotRunPlaysBackHeadlessToTheSameHash) {
    const RunResult run = RunGame("--headless --autoplay 400 --seed 3 --data-dir " + (dir / "data").string());
    ASSERT_EQ(ExitCode(run), 0) << run.output;
    const std::filesystem::path best = dir / "data" / "replays" / "best-0.replay";
    ASSERT_TRUE(std::filesystem::exists(best)) << run.output;
    const auto saveTime = std::filesystem::last_write_time(dir / "data" / "save.config");

    const RunResult replay = RunGame("--headless --replay " + best.string());
    EXPECT_EQ(ExitCode(replay), 0) << replay.output;
    EXPECT_NE(replay.output.find("\nreplay: " + best.string() + " level="), std::string::npos)
        << replay.output;
    EXPECT_NE(replay.output.find(" matches=yes"), std::string::npos) << replay.output;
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
