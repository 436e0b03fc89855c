#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/analytics/AnalyticsFile.h"

using namespace game;

namespace {

class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("gearyard_analytics_file_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) log.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetSink({});
        std::filesystem::remove_all(dir);
    }
    static std::vector<std::string> LinesOf(const std::filesystem::path& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::filesystem::path dir;
    std::vector<std::string> log;
};

// The record stays below its cap with one previous file beside it, both of whole lines, and the
// newest events are the ones kept.
TEST_F(AnalyticsFileTest, RotatesAtItsCapKeepingOnePrevious) {
    const auto path = dir / "analytics.jsonl";
    AnalyticsFile file(path.string(), 1000);
    for (int i = 0; i < 60; ++i) {
        std::string line = "event " + std::to_string(i) + " ";
        line.resize(99, 'x');
        ASSERT_TRUE(file.Append(line)) << i;
    }
    EXPECT_LE(std::filesystem::file_size(path), 1000u);
    EXPECT_LE(std::filesystem::file_size(file.PreviousPath()), 1000u);
    auto lines = LinesOf(file.PreviousPath());
    for (const auto& line : LinesOf(path)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 20u);  // ten lines of 100 bytes per file
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("event " + std::to_string(40 + i) + " ", 0), 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              2);
}

// The file is opened once: removed behind the game's back, it does not come back for the next event.
TEST_F(AnalyticsFileTest, IsKeptOpenForTheRun) {
    const auto path = dir / "analytics.jsonl";
    AnalyticsFile file(path.string());
    ASSERT_TRUE(file.Append("first"));
    std::filesystem::remove(path);
    EXPECT_TRUE(file.Append("second"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A device that takes no more bytes makes the write fail, and says so, rather than dropping events
// in silence; nothing but whole lines stays in the file.
TEST_F(AnalyticsFileTest, AFullDeviceIsReported) {
    const auto path = dir / "analytics.jsonl";
    AnalyticsFile file(path.string());
    ASSERT_TRUE(file.Append("before"));
    // The file-size limit stands in for a full disk: writes past it fail as a full device's do.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    for (int i = 0; i < 20 && !failed; ++i) failed = !file.Append("an event that no longer fits");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("analytics: cannot write " + path.string()), std::string::npos) << log[0];
    for (const auto& line : LinesOf(path))
        EXPECT_TRUE(line == "before" || line == "an event that no longer fits") << line;
}

// A link where the file goes is not followed: the game records nothing rather than write elsewhere.
TEST_F(AnalyticsFileTest, ALinkInItsPlaceIsNotFollowed) {
    const auto target = dir / "someone-elses.txt";
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, dir / "analytics.jsonl");
    AnalyticsFile file((dir / "analytics.jsonl").string());
    EXPECT_FALSE(file.Append("event"));
    std::ifstream in(target);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "keep");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("it is a link"), std::string::npos) << log[0];
}

}  // namespace
