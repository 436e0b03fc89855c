#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <unistd.h>

#include "game/data/save/PersistenceData.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/settings/GameSetting.h"

namespace {

// Returns stdout and stderr together. If the pipe cannot be opened, status keeps the caller's
// value, so the test's initial -1 makes its exit check fail.
std::string RunGearyard(const std::string& args, int& status) {
    std::string output;
    const std::string command = std::string(GEARYARD_BIN_DIR) + "/gearyard " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    status = pclose(pipe);
    return output;
}

// The leading space makes the whole name match: "merges" reads 12 from " merges=12" but ignores "
// xmerges=12". A missing counter gives -1, which fails both the minimum checks and the zero-errors
// check.
int Counter(const std::string& summary, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(summary, m, std::regex(" " + name + "=(\\d+)"))) return -1;
    return std::stoi(m[1]);
}

// Writes the save as if the player left a moment ago, so no offline earnings greet the bot.
void WriteSaveLeftJustNow(const std::filesystem::path& dir, game::PersistenceData data) {
    data.lastLeaveGameUTCTime = static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    const auto bytes = game::PersistenceDataCodec::Encode(data, true, game::GameSetting().saveScrambleKey);
    std::ofstream(dir / "save.config", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// A player just past the first race: one car, the first race's coins. Ten minutes of the bot
// in the garage buy, merge and unlock through the real screens.
TEST(GarageAutoplayTest, TenMinutesInTheGarageBuyMergeAndUnlockCars) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("gearyard-garage-autoplay-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    game::PersistenceData data;
    data.raceLevel = 2;
    data.gameLaunchTimes = 1;
    data.coinCount = "2100";
    // Just back from that race: no offline earnings to start with.
    WriteSaveLeftJustNow(dir, data);

    int status = -1;
    const std::string out =
        RunGearyard("--headless --autoplay 600 --seed 1 --data-dir " + dir.string(), status);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("procedure: ProcedureMerge"), std::string::npos);
    EXPECT_NE(out.find("bot: merge"), std::string::npos);
    const auto at = out.rfind("autoplay:");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string summary = out.substr(at);
    EXPECT_GE(Counter(summary, "purchases"), 10) << summary;
    EXPECT_GE(Counter(summary, "merges"), 10) << summary;
    EXPECT_GE(Counter(summary, "max_car_level"), 5) << summary;
    EXPECT_EQ(Counter(summary, "errors"), 0) << summary;
}

// A garage past the wheel's opening with a few diamonds: the bot spends them on the wheel, whose
// window then offers the day's advertisement spins, and takes those and the shop's free car,
// through the screens.
TEST(GarageAutoplayTest, TheBotTakesTheWheelsAdvertisementSpinsOnceItsDiamondsRunShort) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("gearyard-garage-wheel-ads-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    game::PersistenceData data;
    data.raceLevel = 6;
    data.gameLaunchTimes = 3;
    data.playerLevel = 12;
    data.maxUnlockCarLevel = 9;
    data.slotCarLevels = {9, 8, 7, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    data.coinCount = "20000";
    data.diamondCount = 12;
    data.luckyWheelPlayedCount = 4;
    WriteSaveLeftJustNow(dir, data);

    int status = -1;
    const std::string out =
        RunGearyard("--headless --autoplay 300 --seed 6 --data-dir " + dir.string(), status);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("bot: tap wheel: spin for an ad"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("bot: tap shop: level \\d+ for an ad"))) << out;
}
