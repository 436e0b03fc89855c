#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/data/save/LocalDate.h"
#include "game/data/save/PersistenceData.h"
#include "game/data/save/PersistenceDataCodec.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using game::PersistenceData;
using game::PersistenceDataCodec;

// A start takes a few milliseconds and then saves every 30 game seconds, about every 5 ms; under
// the sanitizers each start is several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 30;
constexpr int kLatestKillMs = 400;
constexpr int kMergeKills = 15;
constexpr int kMergeKillSpreadUs = 500'000;
#else
constexpr int kKills = 80;
constexpr int kLatestKillMs = 120;
constexpr int kMergeKills = 40;
// The bot's five merges and their saves take a few milliseconds of a release build.
constexpr int kMergeKillSpreadUs = 25'000;
#endif

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save on disk must read whole: its checksum holds, so no kill left it half changed.
bool Decode(const fs::path& path, PersistenceData& out) {
    std::vector<std::string> repairs;
    return PersistenceDataCodec::Read(ReadFile(path), true, PersistenceDataCodec::kScrambleKey, out,
                                      repairs) == PersistenceDataCodec::Trust::Whole;
}

// Starts the real game headless on the folder; its output goes nowhere, or its log to `logPipe`.
pid_t StartGame(const fs::path& dataDir, int seed, const char* seconds, int logPipe = -1,
                const char* ads = "normal") {
    const std::string program = std::string(GEARYARD_BIN_DIR) + "/gearyard";
    const std::string dir = dataDir.string();
    const std::string seedText = std::to_string(seed);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>("--headless"),
                               const_cast<char*>("--autoplay"),
                               const_cast<char*>(seconds),
                               const_cast<char*>("--seed"),
                               const_cast<char*>(seedText.c_str()),
                               const_cast<char*>("--data-dir"),
                               const_cast<char*>(dir.c_str()),
                               const_cast<char*>("--ads"),
                               const_cast<char*>(ads),
                               nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (logPipe >= 0)
        posix_spawn_file_actions_adddup2(&files, logPipe, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? pid : -1;
}

// What may only grow from one completed save to the next, whatever happens to the process.
void ExpectNothingWentBack(const PersistenceData& before, const PersistenceData& now, int kill) {
    EXPECT_GE(now.gameLaunchTimes, before.gameLaunchTimes) << "kill " << kill;
    EXPECT_GE(now.totalGameTime, before.totalGameTime) << "kill " << kill;
    EXPECT_GE(now.raceLevel, before.raceLevel) << "kill " << kill;
    EXPECT_GE(now.playerLevel, before.playerLevel) << "kill " << kill;
    EXPECT_GE(now.maxUnlockCarLevel, before.maxUnlockCarLevel) << "kill " << kill;
    EXPECT_GE(now.totalCoinCountInHistory.size(), before.totalCoinCountInHistory.size()) << "kill " << kill;
    if (now.totalCoinCountInHistory.size() == before.totalCoinCountInHistory.size()) {
        EXPECT_GE(now.totalCoinCountInHistory, before.totalCoinCountInHistory) << "kill " << kill;
    }
}

}  // namespace

// The game is killed outright at seeded random moments, many times over, mid-frame and mid-save,
// and started again on the same folder each time. After every kill the save on disk loads, holds
// at least everything the last completed save held, nothing is set aside as broken, and the game
// goes on from there.
TEST(KillTest, NoKillLosesTheSaveOrSetsItAside) {
    const fs::path dataDir = fs::temp_directory_path() / ("gearyard-kill-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    PersistenceData start;
    start.raceLevel = 5;
    start.playerLevel = 12;
    start.maxUnlockCarLevel = 30;
    start.slotCarLevels = {20, 25, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    start.coinCount = "123456789012345678901234567890";
    start.totalCoinCountInHistory = "923456789012345678901234567890";
    start.diamondCount = 77;
    start.guideStep = 9;  // past the onboarding guide, whose first steps buy at once
    const auto bytes = PersistenceDataCodec::Encode(start, true, PersistenceDataCodec::kScrambleKey);
    std::ofstream(dataDir / "save.config", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));

    std::mt19937 random(2026);
    std::uniform_int_distribution<int> delayMs(2, kLatestKillMs);
    PersistenceData last = start;
    int killedMidSave = 0;
    int killedAfterASave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t pid = StartGame(dataDir, kill + 1, "100000");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (fs::exists(dataDir / "save.config.tmp")) ++killedMidSave;

        PersistenceData now;
        ASSERT_TRUE(Decode(dataDir / "save.config", now)) << "kill " << kill;
        ExpectNothingWentBack(last, now, kill);
        // The bot buys and merges between kills; the garage still holds the best car.
        EXPECT_GE(*std::max_element(now.slotCarLevels.begin(), now.slotCarLevels.end()), 30)
            << "kill " << kill;
        if (fs::exists(dataDir / "save.config.bak")) {
            PersistenceData backup;
            EXPECT_TRUE(Decode(dataDir / "save.config.bak", backup)) << "kill " << kill;
        }
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            EXPECT_EQ(entry.path().filename().string().find(".broken"), std::string::npos)
                << "kill " << kill << ": " << entry.path();
        }
        if (now.gameLaunchTimes > last.gameLaunchTimes) ++killedAfterASave;
        last = now;
    }
    std::printf("killed %d times: %d after the run had saved, %d with a save half written\n", kKills,
                killedAfterASave, killedMidSave);

    // The game goes on from where the last completed save left it.
    const pid_t pid = StartGame(dataDir, 99, "40");
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    PersistenceData end;
    ASSERT_TRUE(Decode(dataDir / "save.config", end));
    ExpectNothingWentBack(last, end, kKills);
    EXPECT_EQ(end.gameLaunchTimes, last.gameLaunchTimes + 1);
    // The autoplay bot plays the garage meanwhile: it may merge and buy, never lose the best car.
    EXPECT_GE(*std::max_element(end.slotCarLevels.begin(), end.slotCarLevels.end()),
              *std::max_element(start.slotCarLevels.begin(), start.slotCarLevels.end()));
    EXPECT_GE(end.maxUnlockCarLevel, start.maxUnlockCarLevel);
    fs::remove_all(dataDir);
}

namespace {

// The garage's worth in level-1 cars: a merge turns two cars of level L into one of L + 1 and
// keeps it, anything else (a car lost or doubled by a kill) changes it.
int64_t Worth(const PersistenceData& d) {
    int64_t worth = 0;
    for (int level : d.slotCarLevels)
        if (level > 0) worth += int64_t{1} << (level - 1);
    return worth;
}

// Reads the game's log until a line holds `text` or the wait runs out.
bool WaitForLine(int fd, const char* text, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    std::string pending;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<size_t>(n));
        if (pending.find(text) != std::string::npos) return true;
        if (pending.size() > 4096) pending.erase(0, pending.size() - 256);
    }
    return false;
}

}  // namespace

// The game is killed right as the bot merges, again and again: on a garage where nothing but
// merges can change the cars (no coins to buy with, no diamonds, no advertisements, the level
// cap reached), every save on disk holds the cars of some moment between merges, never a merge
// half made: the garage's worth in level-1 cars stays what it was.
TEST(KillTest, AKillDuringAMergeKeepsEveryCar) {
    const fs::path dataDir =
        fs::temp_directory_path() / ("gearyard-kill-merge-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    PersistenceData start;
    start.raceLevel = 5;
    start.playerLevel = 100;  // the last level: no level-up pays diamonds
    start.slotCarLevels = {20, 20, 18, 18, 16, 16, 14, 14, 12, 12, 0, 0};
    start.maxUnlockCarLevel = 20;
    start.coinCount = "-1" + std::string(60, '0');  // never enough to buy
    start.guideStep = 9;
    start.luckyWheelPlayedCount = 5;  // the free first spin is taken
    start.freeDiamondGetTimes = 10;   // and every free diamond
    // Today's daily reward is taken: its window would hold the merges back.
    start.dailyRewardLastClaimDate = game::FormatDate(game::TodayLocal());
    start.dailyRewardShownDate = start.dailyRewardLastClaimDate;
    const auto bytes = PersistenceDataCodec::Encode(start, true, PersistenceDataCodec::kScrambleKey);

    std::mt19937 random(2027);
    std::uniform_int_distribution<int> delayUs(0, kMergeKillSpreadUs);
    int merged = 0;
    for (int kill = 0; kill < kMergeKills; ++kill) {
        fs::remove(dataDir / "save.config.bak");
        std::ofstream(dataDir / "save.config", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        int log[2];
        ASSERT_EQ(::pipe(log), 0);
        const pid_t pid = StartGame(dataDir, kill + 1, "100000", log[1], "never-ready");
        ::close(log[1]);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(WaitForLine(log[0], "bot: merge", std::chrono::seconds(20))) << "kill " << kill;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(log[0]);

        for (const char* name : {"save.config", "save.config.bak"}) {
            if (!fs::exists(dataDir / name)) continue;
            PersistenceData now;
            ASSERT_TRUE(Decode(dataDir / name, now)) << "kill " << kill << ": " << name;
            EXPECT_EQ(Worth(now), Worth(start)) << "kill " << kill << ": " << name;
            EXPECT_GE(now.maxUnlockCarLevel, start.maxUnlockCarLevel) << "kill " << kill << ": " << name;
            if (now.slotCarLevels != start.slotCarLevels) ++merged;
        }
    }
    std::printf("killed %d times right at a merge: %d saves on disk held merged cars\n", kMergeKills, merged);
    EXPECT_GT(merged, 0) << "no kill came after a merge had been saved";
    fs::remove_all(dataDir);
}
