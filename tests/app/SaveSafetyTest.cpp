#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/save/PersistenceData.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/save/SaveLimits.h"
#include "game/data/tables/TableSchema.h"
#include "game/data/tables/TableWriter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using game::PersistenceData;
using game::PersistenceDataCodec;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Encoded(const PersistenceData& data) {
    const auto bytes = PersistenceDataCodec::Encode(data, true, PersistenceDataCodec::kScrambleKey);
    return {bytes.begin(), bytes.end()};
}

nlohmann::json SavedJson(const fs::path& file) {
    const std::string text = ReadText(file);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    PersistenceDataCodec::Scramble(bytes, PersistenceDataCodec::kScrambleKey);
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

// Every file of a folder with its content, to see that a run left it exactly as it was.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = entry.is_symlink() ? "link" : ReadText(entry.path());
    return files;
}

// The game as a process of its own; output to a file read when it has ended.
class Game {
public:
    Game(const std::vector<std::string>& args, const fs::path& output,
         const std::vector<std::string>& extraEnv = {})
        : output(output) {
        std::vector<std::string> words = {std::string(GEARYARD_BIN_DIR) + "/gearyard"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = extraEnv;
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const auto& mine : env) replaced = replaced || mine.rfind(name + "=", 0) == 0;
            if (!replaced) env.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    pid_t Pid() const { return pid; }
    // Exit status, or 128 + signal when it was killed.
    int Wait() {
        int status = 0;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Output() const { return ReadText(output); }

private:
    pid_t pid = -1;
    fs::path output;
};

class SaveSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gearyard-safety-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        data = root / "data";
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(root); }

    int Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        Game game(args, root / "output.txt", env);
        const int status = game.Wait();
        output = game.Output();
        return status;
    }

    static PersistenceData MidGame() {
        PersistenceData d;
        d.raceLevel = 6;
        d.gameLaunchTimes = 8;
        d.playerLevel = 6;
        d.slotCarLevels = {6, 5, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0};
        d.maxUnlockCarLevel = 6;
        d.coinCount = "48250";
        d.guideStep = 9;
        d.lastLeaveGameUTCTime = 1'000'000'000;  // long ago: the next real start is owed its earnings
        return d;
    }

    fs::path root, data;
    std::string output;
};

// A screenshot never writes the player's save (it used to move the leave time to now and so take
// the next real start's offline earnings), nor anything else into the data folder.
TEST_F(SaveSafetyTest, AScreenshotLeavesTheDataFolderAsItWas) {
    WriteText(data / "save.config", Encoded(MidGame()));
    const auto before = Contents(data);
    const fs::path shot = root / "shot.png";
    ASSERT_EQ(Run({"--screenshot", shot.string(), "--frames", "3", "--size", "180x320", "--data-dir",
                   data.string()}),
              0)
        << output;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(Contents(data), before);
}

// The sample save the screenshots no longer write has a command of its own, which never replaces a save.
TEST_F(SaveSafetyTest, TheSampleSaveIsWrittenOnlyWhereNoneIs) {
    ASSERT_EQ(Run({"--write-sample-save", "--data-dir", data.string()}), 0) << output;
    const auto sample = SavedJson(data / "save.config");
    ASSERT_TRUE(sample.is_object());
    EXPECT_GT(sample["raceLevel"].get<int>(), 1);
    WriteText(data / "save.config", Encoded(MidGame()));
    const auto before = Contents(data);
    ASSERT_EQ(Run({"--write-sample-save", "--data-dir", data.string()}), 0) << output;
    EXPECT_NE(output.find("holds a save already"), std::string::npos) << output;
    EXPECT_EQ(Contents(data), before);
}

// The bot left to the player's own folder plays a copy of the save and says so; the folder stays
// as it was.
TEST_F(SaveSafetyTest, TheBotOnThePlayersOwnFolderPlaysACopy) {
    const fs::path home = root / "home";
    const fs::path own = home / ".local" / "share" / "gearyard";
    fs::create_directories(own);
    WriteText(own / "save.config", Encoded(MidGame()));
    const auto before = Contents(own);
    ASSERT_EQ(Run({"--headless", "--autoplay", "20"}, {"HOME=" + home.string(), "XDG_DATA_HOME="}), 0)
        << output;
    EXPECT_NE(output.find("the bot plays on a copy of the save in " + own.string()), std::string::npos)
        << output;
    const size_t level = output.find("max_car_level=");
    ASSERT_NE(level, std::string::npos) << output;
    EXPECT_GE(std::stoi(output.substr(level + 14)), 6) << output;  // the player's game, copied
    EXPECT_EQ(Contents(own), before);
}

// SIGTERM ends a headless run as a closed window would: the summary, exit 0, and a save holding
// the moment it left. A screenshot run ends too, with no picture.
TEST_F(SaveSafetyTest, AStopSignalEndsTheRunAndSaves) {
    const auto before = std::time(nullptr);
    Game game({"--headless", "--autoplay", "100000", "--data-dir", data.string()}, root / "output.txt");
    ASSERT_GT(game.Pid(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(game.Pid(), SIGTERM);
    EXPECT_EQ(game.Wait(), 0) << game.Output();
    EXPECT_NE(game.Output().find("stopped by signal 15"), std::string::npos) << game.Output();
    EXPECT_NE(game.Output().find("\nautoplay: seconds="), std::string::npos) << game.Output();
    const auto save = SavedJson(data / "save.config");
    ASSERT_TRUE(save.is_object());
    EXPECT_GE(save["lastLeaveGameUTCTime"].get<double>(), static_cast<double>(before));

    const fs::path shot = root / "shot.png";
    Game screenshot(
        {"--screenshot", shot.string(), "--scene", "race", "--frames", "100000", "--data-dir", data.string()},
        root / "shot.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(screenshot.Pid(), SIGTERM);
    EXPECT_EQ(screenshot.Wait(), 1) << screenshot.Output();
    EXPECT_NE(screenshot.Output().find("no picture written"), std::string::npos) << screenshot.Output();
    EXPECT_FALSE(fs::exists(shot));
}

// A run shorter than the launch still reports the game it loaded, not zeros.
TEST_F(SaveSafetyTest, AnInstantRunPrintsTheLoadedGame) {
    WriteText(data / "save.config", Encoded(MidGame()));
    ASSERT_EQ(Run({"--headless", "--autoplay", "0.001", "--data-dir", data.string()}), 0) << output;
    EXPECT_NE(output.find("max_car_level=6 player_level=6 coins=48250"), std::string::npos) << output;
}

// What sits where the lock file goes is named, with what to do about it; a link is never followed.
TEST_F(SaveSafetyTest, SomethingInPlaceOfTheLockFileIsNamed) {
    const fs::path elsewhere = root / "elsewhere.txt";
    WriteText(elsewhere, "someone's file");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "is a folder"},
        {"link", [&](const fs::path& p) { fs::create_symlink(elsewhere, p); }, "is a link"},
        {"dangling link", [&](const fs::path& p) { fs::create_symlink(root / "nothing", p); }, "is a link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        c.make(data / "gearyard.lock");
        EXPECT_EQ(Run({"--headless", "--autoplay", "1", "--data-dir", data.string()}), 1) << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
        EXPECT_NE(output.find("remove it"), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(data / "save.config"));
    }
    EXPECT_EQ(ReadText(elsewhere), "someone's file");
    EXPECT_FALSE(fs::exists(root / "nothing"));
}

// Links planted in the data folder never make the game write outside it.
TEST_F(SaveSafetyTest, LinksInTheDataFolderAreNotFollowed) {
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    for (const char* name :
         {"save.config.tmp", "save.config.bak.tmp", "analytics.jsonl", "analytics.jsonl.1"}) {
        WriteText(outside / name, "not the game's");
        fs::create_symlink(outside / name, data / name);
    }
    ASSERT_EQ(Run({"--headless", "--autoplay", "40", "--data-dir", data.string()}), 0) << output;
    for (const auto& entry : fs::directory_iterator(outside))
        EXPECT_EQ(ReadText(entry.path()), "not the game's");
    EXPECT_TRUE(SavedJson(data / "save.config").is_object());
    EXPECT_FALSE(fs::is_symlink(data / "save.config"));
}

// Counters and times edited to the ends of their types play through launch, garage and a race
// (under the sanitizers in CI) and come back inside their range: raceLevel 2147483647 used to
// overflow after the race and crash in a tween.
TEST_F(SaveSafetyTest, EditedCountersPlayThroughARace) {
    PersistenceData d = MidGame();
    d.raceLevel = INT_MAX;
    d.luckyWheelPlayedCount = INT_MAX;
    d.luckyWheelTodayWatchAdRemainedCount = INT_MIN;
    d.freeDiamondGetTimes = INT_MAX;
    d.diamondCount = INT_MAX;
    d.guideStep = INT_MAX;
    d.carPurchaseRecorder.Counts()[2] = INT_MAX;
    d.gameLaunchTimes = UINT32_MAX;
    d.totalGameTime = UINT32_MAX;
    nlohmann::json json = nlohmann::json::parse(PersistenceDataCodec::ToJson(d));
    json.erase(PersistenceDataCodec::kChecksumKey);  // edited by hand
    json["lastLeaveGameUTCTime"] = 1e19;
    json["lastGetFreeDiamondUtcTime"] = -1e300;
    const std::string text = json.dump();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    PersistenceDataCodec::Scramble(bytes, PersistenceDataCodec::kScrambleKey);
    WriteText(data / "save.config", std::string(bytes.begin(), bytes.end()));

    ASSERT_EQ(Run({"--headless", "--autoplay", "400", "--data-dir", data.string()}), 0) << output;
    EXPECT_NE(output.find(" errors=0"), std::string::npos) << output;
    EXPECT_NE(output.find("race: level 1000000000 done"), std::string::npos) << output;
    const auto save = SavedJson(data / "save.config");
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["raceLevel"], game::SaveLimits::kMaxCount);
    // Raised to 0, then given the day's advertisement spins of the wheel (a new day for this save).
    EXPECT_GE(save["luckyWheelTodayWatchAdRemainedCount"].get<int>(), 0);
    EXPECT_LE(save["luckyWheelTodayWatchAdRemainedCount"].get<int>(), 3);
    EXPECT_LE(save["lastLeaveGameUTCTime"].get<double>(), static_cast<double>(std::time(nullptr)));
}

// A shorter car table that reads whole (an older or cut-down game data) holds the save as it is,
// as a damaged table does, instead of turning the cars above its top into its top car for good.
TEST_F(SaveSafetyTest, AShorterCarTableHoldsTheSave) {
    const fs::path assets = root / "assets";
    fs::create_directories(assets);
    fs::copy(fs::path(GEARYARD_BIN_DIR) / "Assets", assets / "Assets", fs::copy_options::recursive);
    std::istringstream sheet(ReadText(fs::path(GEARYARD_SOURCE_DIR) / "assets/Game/Table/Vehicle.csv"));
    std::string shorter, line;
    int rows = -1;  // the header first
    while (std::getline(sheet, line)) {
        if (!line.empty() && line[0] != '#' && ++rows > 14) continue;
        shorter += line + "\n";
    }
    const auto table = game::TableWriter::WriteSheet(*game::TableSchema::Find("Vehicle"), shorter, "Vehicle");
    WriteText(assets / "Assets/Game/Table/Vehicle.bytes", std::string(table.begin(), table.end()));
    PersistenceData d = MidGame();
    d.slotCarLevels = {20, 25, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    d.maxUnlockCarLevel = 30;
    d.playerLevel = 12;
    const std::string save = Encoded(d);
    WriteText(data / "save.config", save);

    EXPECT_EQ(
        Run({"--headless", "--autoplay", "70", "--assets-dir", assets.string(), "--data-dir", data.string()}),
        1)
        << output;
    EXPECT_NE(output.find("gearyard: cannot start: the save does not fit the game data (the save holds car "
                          "level 30, the vehicle table goes up to 14)"),
              std::string::npos)
        << output;
    EXPECT_EQ(ReadText(data / "save.config"), save);
    EXPECT_FALSE(fs::exists(data / "save.config.bak"));
}

}  // namespace
