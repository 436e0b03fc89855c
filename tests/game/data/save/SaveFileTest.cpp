#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/FocusEvents.h"

#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/EverySaveKey.h"
#include "game/data/save/GameDataFixture.h"
#include "game/data/save/SaveFileStore.h"
#include "game/data/settings/SettingUtility.h"

using namespace game;
using game::testing::GameDataFixture;
using game::testing::ReadBytes;
using game::testing::WriteBytes;
namespace fs = std::filesystem;

using SaveFileTest = GameDataFixture;

TEST_F(SaveFileTest, ARunLeavesAScrambledSaveWithEveryKey) {
    Add();
    RunFor(31);  // past the first 30-second save
    Settle();
    ASSERT_TRUE(fs::exists(SavePath()));
    const auto raw = ReadBytes(SavePath());
    ASSERT_FALSE(raw.empty());
    EXPECT_NE(raw.front(), '{');  // scrambled on the device build
    const auto json = nlohmann::json::parse(SavedJson());
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys.size(), std::size(game::testing::kEverySaveKey) + 1);
    EXPECT_TRUE(json.contains(PersistenceDataCodec::kChecksumKey));
    for (const char* key : game::testing::kEverySaveKey) EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(json["slotCarLevels"].size(), 12u);
    EXPECT_EQ(json["gameLaunchTimes"], 1);
    EXPECT_EQ(json["totalGameTime"], 30);  // the system is updated from its second frame on
}

TEST_F(SaveFileTest, EveryValueSurvivesARelaunch) {
    GameDataSystem* data = Add();
    // Thirty digits do not fit in 64 bits, so this value survives only if the save keeps it as a
    // big number throughout.
    data->IncreaseCoin(BigInteger("123456789012345678901234567890"));
    data->IncreaseDiamond(42);
    // 150 pays the 100 for level 2 and leaves 50, the two values checked after the relaunch.
    data->EarningExp(150);
    data->IncreaseRaceLevel();
    data->SetSlotCarLevel(3, 7);
    data->RecordGiftBoxOnSlot(3);
    data->UpdateMaxUnlockCarLevel(7);
    data->SetCurrentSelectedCarLeve(5);
    data->RecordCarLevelPurchaseOnce(4);
    // The accent and the quotes check that text is encoded and escaped correctly in the JSON.
    data->SetPlayerName("Zoë \"Z\" Racer");
    data->SetAiForwardSpeed(66.5f);
    data->SetGuideStep(3);
    data->AddExtraCarToData(std::vector<int>{2, 6});
    // Sound off and medium quality both differ from a new player's values, so falling back to
    // defaults could not pass for a successful load.
    data->SetSoundEnable(false);
    data->SetGraphicQuality(GraphicQuality::Medium);
    data->SetLuckyWheelPlayedCount(9);
    data->SetFreeDiamondGetTimes(2);
    data->SetLastFreeDiamondRewardGainUtcTime(1234);
    // Moving the clock tells the time of the shutdown save apart from the time of launch.
    now = kNow + 50;

    // No save was requested above; the values reach the new run through the save written as the
    // old one ends. From here on the test uses only the new pointer.
    GameDataSystem* again = Relaunch();
    EXPECT_EQ(again->CoinCount(), BigInteger("123456789012345678901234567890"));
    EXPECT_EQ(again->TotalCoinCountInHistory(), again->CoinCount());
    EXPECT_EQ(again->DiamondCount(), 42);
    EXPECT_EQ(again->PlayerLevel(), 2);
    EXPECT_EQ(again->Exp(), 50);
    EXPECT_EQ(again->RaceLevel(), 2);
    int level;
    bool boxed;
    ASSERT_TRUE(again->TryGetCarLevelOnSlot(3, level, boxed));
    EXPECT_EQ(level, 7);
    EXPECT_TRUE(boxed);
    EXPECT_EQ(again->MaxUnlockCarLevel(), 7);
    EXPECT_EQ(again->CurrentSelectedCarLeve(), 5);
    EXPECT_EQ(again->GetCarLevelPurchaseCount(4), 1);
    EXPECT_EQ(again->PlayerName(), "Zoë \"Z\" Racer");
    EXPECT_EQ(again->AiForwardSpeed(), 66.5f);
    EXPECT_EQ(again->GuideStep(), 3);
    EXPECT_EQ(again->Data().extraCarLevels, (std::vector<int>{2, 6}));
    EXPECT_FALSE(again->SoundEnable());
    EXPECT_EQ(again->GraphicQuality(), GraphicQuality::Medium);
    EXPECT_EQ(again->LuckyWheelPlayedCount(), 9);
    EXPECT_EQ(again->FreeDiamondGetTimes(), 2);
    EXPECT_EQ(again->LastFreeDiamondRewardGainUtcTime(), 1234);
    EXPECT_EQ(again->LastLeaveGameUTCSeconds(), kNow + 50);  // written by the shutdown save
    EXPECT_EQ(again->GameLaunchTimes(), 2u);
    // A save the game wrote itself must load without a single repair.
    EXPECT_TRUE(again->LoadRepairs().empty());
}

TEST_F(SaveFileTest, DeveloperSavesArePlainAndEitherFormReadsBack) {
    GameDataSystem* data = Add(true);
    data->IncreaseDiamond(7);
    ASSERT_TRUE(data->SaveNow());
    EXPECT_EQ(ReadBytes(SavePath()).front(), '{');
    // Switching the developer switch between runs keeps the progress.
    GameDataSystem* device = Relaunch(false);
    EXPECT_EQ(device->DiamondCount(), 7);
    ASSERT_TRUE(device->SaveNow());
    EXPECT_NE(ReadBytes(SavePath()).front(), '{');
    EXPECT_EQ(Relaunch(true)->DiamondCount(), 7);
}

TEST_F(SaveFileTest, SavesAreWrittenOnRequestFocusLossAndShutdown) {
    GameDataSystem* data = Add();
    Frame();
    data->SaveData();
    Settle();
    EXPECT_FALSE(fs::exists(SavePath()));
    Frame();
    Settle();
    EXPECT_TRUE(fs::exists(SavePath()));

    data->IncreaseDiamond(3);
    now = kNow + 10;
    data->OnApplicationFocus(true);  // regaining focus does nothing
    EXPECT_EQ(nlohmann::json::parse(SavedJson())["diamondCount"], 0);
    engine::Engine::Current().Require<engine::FocusEvents>().Report(false);  // as the window host reports it
    auto json = nlohmann::json::parse(SavedJson());
    EXPECT_EQ(json["diamondCount"], 3);
    EXPECT_EQ(json["lastLeaveGameUTCTime"], kNow + 10);

    data->IncreaseDiamond(1);
    now = kNow + 20;
    entry->Shutdown();
    json = nlohmann::json::parse(SavedJson());
    EXPECT_EQ(json["diamondCount"], 4);
    EXPECT_EQ(json["lastLeaveGameUTCTime"], kNow + 20);
}

TEST_F(SaveFileTest, TheAutoSaveRunsEveryThirtySecondsOfClampedGameTime) {
    GameDataSystem* data = Add();
    Frame();
    RunFor(29);
    Settle();
    EXPECT_FALSE(fs::exists(SavePath()));
    RunFor(1.25f);
    Settle();
    ASSERT_TRUE(fs::exists(SavePath()));
    data->IncreaseDiamond(5);
    data->SaveData();  // a request restarts the countdown
    Frame();
    Settle();
    fs::remove(SavePath());
    RunFor(29.5f);
    Settle();
    EXPECT_FALSE(fs::exists(SavePath()));
    RunFor(1);
    Settle();
    EXPECT_TRUE(fs::exists(SavePath()));
}

TEST_F(SaveFileTest, BadValuesInTheSaveKeepTheRestOfIt) {
    struct Case {
        const char* field;  // JSON member that replaces the good one
        std::function<void(GameDataSystem&)> check;
        // False marks input that loads cleanly: a number with spaces and leading zeros, or an
        // unknown key.
        bool repaired = true;
    };
    // A value that cannot be used falls back to the new player's default. In the gift box case
    // only 0 stays: slot 1 holds no car, and 12 and -1 lie outside the grid.
    const Case cases[] = {
        {R"("coinCount": "abc")", [](GameDataSystem& d) { EXPECT_EQ(d.CoinCount(), 0); }},
        {R"("coinCount": "0x10")", [](GameDataSystem& d) { EXPECT_EQ(d.CoinCount(), 0); }},
        {R"("coinCount": " 0042 ")", [](GameDataSystem& d) { EXPECT_EQ(d.CoinCount(), 42); }, false},
        {R"("exp": "-5")", [](GameDataSystem& d) { EXPECT_EQ(d.Exp(), 0); }},
        {R"("coinCount": 17)", [](GameDataSystem& d) { EXPECT_EQ(d.CoinCount(), 0); }},
        {R"("raceLevel": "three")", [](GameDataSystem& d) { EXPECT_EQ(d.RaceLevel(), 1); }},
        {R"("raceLevel": -4)", [](GameDataSystem& d) { EXPECT_EQ(d.RaceLevel(), 1); }},
        {R"("playerName": 5)", [](GameDataSystem& d) { EXPECT_EQ(d.PlayerName(), "Player"); }},
        {R"("diamondCount": -9)", [](GameDataSystem& d) { EXPECT_EQ(d.DiamondCount(), 0); }},
        {R"("diamondCount": 1e40)", [](GameDataSystem& d) { EXPECT_EQ(d.DiamondCount(), 0); }},
        {R"("graphicQuality": 7)",
         [](GameDataSystem& d) { EXPECT_EQ(d.GraphicQuality(), GraphicQuality::High); }},
        {R"("soundEnable": "no")", [](GameDataSystem& d) { EXPECT_TRUE(d.SoundEnable()); }},
        {R"("totalGameTime": -1)", [](GameDataSystem& d) { EXPECT_EQ(d.TotalGameTime(), 0u); }},
        {R"("slotCarLevels": [2, "x", -3])",
         [](GameDataSystem& d) {
             // The text and the negative number become empty slots, and the nine absent entries
             // are filled with 0.
             EXPECT_EQ(d.GetCarLevels(), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
         }},
        {R"("slotCarLevels": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 4])",
         [](GameDataSystem& d) {
             // Fourteen cars meet twelve slots, so the last two, levels 3 and 4, move to the queue
             // of extra cars.
             EXPECT_EQ(d.GetCarLevels(), std::vector<int>(12, 1));
             EXPECT_EQ(d.Data().extraCarLevels, (std::vector<int>{3, 4}));  // kept for later, not lost
         }},
        {R"("giftBoxOnSlotIndexList": [0, 1, 12, -1])",
         [](GameDataSystem& d) { EXPECT_EQ(d.Data().giftBoxOnSlotIndexList, std::vector<int>{0}); }},
        {R"("carPurchaseRecorder": {"keyList": [2, 3, 2], "valueList": [4, 1]})",
         [](GameDataSystem& d) {
             // The third key has no value and repeats 2, so the first pair, 2 with 4, stands.
             EXPECT_EQ(d.GetCarLevelPurchaseCount(2), 4);
             EXPECT_EQ(d.GetCarLevelPurchaseCount(3), 1);
         }},
        {R"("someLaterKey": {"nested": [1, "x"]})", [](GameDataSystem& d) { EXPECT_EQ(d.CoinCount(), 99); },
         false},
        {R"("carPurchaseRecorder": [1])",
         [](GameDataSystem& d) { EXPECT_EQ(d.GetCarLevelPurchaseCount(1), 0); }},
    };
    for (const auto& c : cases) {
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        Frame();
        // The tested member follows the good values, and where it repeats a key the later one
        // counts: a diamondCount of -9 gives the default 0, not the earlier 11.
        const std::string json =
            std::string(R"({"diamondCount": 11, "raceLevel": 6, "playerLevel": 2, "coinCount": "99", )") +
            c.field + R"(, "guideStep": 4})";
        WriteBytes(SavePath(), Scrambled(json));
        GameDataSystem* data = Add();
        SCOPED_TRACE(c.field);
        c.check(*data);
        // guideStep comes after the damaged member, so reading it shows that loading did not stop
        // there.
        EXPECT_EQ(data->GuideStep(), 4);  // the rest of the file still counts
        EXPECT_EQ(data->PlayerLevel(), 2);
        // Keys that are simply absent do not count as repairs, or the cases marked false would
        // fail on this short record.
        EXPECT_EQ(!data->LoadRepairs().empty(), c.repaired);
        EXPECT_TRUE(data->Data().luckyWheelLastDrawDateTime.empty());
    }
}

TEST_F(SaveFileTest, ABrokenMainFileFallsBackToTheBackup) {
    GameDataSystem* data = Add();
    data->IncreaseDiamond(15);
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frame();
    // 10 here against 15 in the main file and 0 for a new player makes it plain which source was
    // loaded.
    const std::string backup = Scrambled(R"({"diamondCount": 10})");

    struct Case {
        const char* name;
        // Receives the bytes of a good save and returns what to write in its place; only the
        // truncated case makes use of them.
        std::function<std::string(const std::string& good)> damage;
    };
    const Case cases[] = {
        {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"garbage", [](const std::string&) { return std::string("\x01\x02garbage\xff", 11); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"not an object", [](const std::string&) { return Scrambled("[1, 2, 3]"); }},
        // A record with none of the known keys is no save: taken as a new game, its first
        // autosave would replace the good backup with an empty garage.
        {"no known key", [](const std::string&) { return Scrambled("{}"); }},
        {"unknown keys only", [](const std::string&) { return Scrambled(R"({"coins": 5, "level": 3})"); }},
        {"every key of the wrong kind",
         [](const std::string&) {
             nlohmann::json wrong = nlohmann::json::object();
             // An object is the wrong kind for the other keys but the right one for
             // carPurchaseRecorder, which therefore gets a string on the next line.
             for (const char* key : game::testing::kEverySaveKey) wrong[key] = nlohmann::json::object();
             wrong["carPurchaseRecorder"] = "none";
             return Scrambled(wrong.dump());
         }},
    };
    // Read once before the loop, because each case overwrites the main file.
    const auto good = ReadBytes(SavePath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string broken = c.damage(std::string(good.begin(), good.end()));
        WriteBytes(SavePath(), broken);
        WriteBytes(dir / "save.config.bak", backup);
        GameDataSystem* loaded = Add();
        EXPECT_EQ(loaded->DiamondCount(), 10);
        // The broken file is kept aside, byte for byte.
        ASSERT_TRUE(fs::exists(dir / "save.config.broken"));
        EXPECT_EQ(ReadBytes(dir / "save.config.broken"), std::vector<uint8_t>(broken.begin(), broken.end()));
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        Frame();
        // Clears the name for the next case; while it is taken, a further broken file would go to
        // save.config.broken.1.
        fs::remove(dir / "save.config.broken");
    }
}

// A file written before saves had a checksum is read as it always was, as long as every key that
// holds the player's progress is there: without one (a bit flipped in its name reads as a missing
// key) the backup is used and the file set aside; with no backup it is still better than nothing.
TEST_F(SaveFileTest, AnOlderFileWithoutACoreKeyGivesWayToTheBackup) {
    const std::set<std::string> core = {
        "gameLaunchTimes", "raceLevel", "playerLevel",   "coinCount",         "totalCoinCountInHistory",
        "diamondCount",    "exp",       "slotCarLevels", "maxUnlockCarLevel", "guideStep"};
    GameDataSystem* data = Add();
    data->IncreaseDiamond(4);
    data->SetGuideStep(9);
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frame();
    nlohmann::json full = nlohmann::json::parse(SavedJson());
    full.erase(PersistenceDataCodec::kChecksumKey);
    nlohmann::json backup = full;
    backup["diamondCount"] = 3;
    for (const char* key : game::testing::kEverySaveKey) {
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(key) + (withBackup ? " with a backup" : " alone"));
            nlohmann::json without = full;
            without.erase(key);
            WriteBytes(SavePath(), Scrambled(without.dump()));
            if (withBackup)
                WriteBytes(dir / "save.config.bak", Scrambled(backup.dump()));
            else
                fs::remove(dir / "save.config.bak");
            data = Add();
            const bool isCore = core.count(key) > 0;
            EXPECT_EQ(data->DiamondCount(), key == std::string("diamondCount") ? (withBackup ? 3 : 0)
                                            : isCore && withBackup             ? 3
                                                                               : 4);
            SystemEntry::RemoveSystem(SystemID::GameDataSystem);  // the first save sets it aside
            Frame();
            EXPECT_EQ(fs::exists(dir / "save.config.broken"), isCore);
            fs::remove(dir / "save.config.broken");
        }
    }
}

// One flipped bit in the main file's key name used to cost the whole game: read as a missing key,
// its default taken, and the backup overwritten at the next save.
TEST_F(SaveFileTest, AFlippedBitInTheMainFileLoadsTheBackup) {
    GameDataSystem* data = Add();
    data->EarningExp(650);  // player level 4
    data->IncreaseCoin(BigInteger(164'000'000));
    ASSERT_TRUE(data->SaveNow());
    data->IncreaseCoin(BigInteger(1'000));
    ASSERT_TRUE(data->SaveNow());  // the first save is now the backup
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frame();
    std::string text = Unscramble(ReadBytes(SavePath()));
    text[text.find("playerLevel") + 3] ^= 0x01;
    WriteBytes(SavePath(), Scrambled(text));
    log.clear();
    data = Add();
    EXPECT_EQ(data->PlayerLevel(), 4);
    EXPECT_EQ(data->CoinCount(), 164'001'000);  // the backup's
    EXPECT_EQ(Unscramble(ReadBytes(dir / "save.config.broken")), text);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("checksum does not match"), std::string::npos) << log.front();

    // The only copy damaged: it is still played, with a warning, rather than a new game, and kept aside.
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frame();
    fs::remove(dir / "save.config.bak");
    fs::remove(dir / "save.config.broken");
    text = Unscramble(ReadBytes(SavePath()));
    text[text.find("\"exp\"") + 8] ^= 0x02;
    WriteBytes(SavePath(), Scrambled(text));
    log.clear();
    data = Add();
    EXPECT_EQ(data->PlayerLevel(), 4);
    EXPECT_EQ(data->CoinCount(), 164'001'000);
    EXPECT_NE(log.back().find("as the last resort"), std::string::npos) << log.back();
    ASSERT_TRUE(data->SaveNow());  // the first save sets the damaged file aside
    EXPECT_EQ(Unscramble(ReadBytes(dir / "save.config.broken")), text);
}

// The key is the game's own constant: a setting asset with another key (edited or damaged)
// changes nothing about reading or writing the save.
TEST_F(SaveFileTest, TheScrambleKeyIsNotTakenFromTheGameSetting) {
    auto setting = std::make_shared<GameSetting>();
    setting->saveScrambleKey = {1, 2, 3, 4, 5};
    SettingUtility::SetGameSetting(setting);
    WriteBytes(SavePath(), Scrambled(R"({"diamondCount": 21})"));
    GameDataSystem* data = Add();
    EXPECT_EQ(data->DiamondCount(), 21);
    ASSERT_TRUE(data->SaveNow());
    EXPECT_EQ(nlohmann::json::parse(SavedJson())["diamondCount"], 21);
    SettingUtility::SetGameSetting(nullptr);
}

TEST_F(SaveFileTest, ABrokenFileWithoutBackupIsKeptAsideNotOverwritten) {
    WriteBytes(SavePath(), "{\"diamondCount\": 3");  // cut off mid-write
    GameDataSystem* data = Add();
    EXPECT_EQ(data->DiamondCount(), 0);  // a new player...
    EXPECT_EQ(data->GetCarLevels()[0], 1);
    ASSERT_TRUE(data->SaveNow());
    ASSERT_TRUE(data->SaveNow());
    // ...while the unreadable file waits beside the new save for someone to rescue it.
    EXPECT_EQ(ReadBytes(dir / "save.config.broken"),
              (std::vector<uint8_t>{'{', '"', 'd', 'i', 'a', 'm', 'o', 'n', 'd', 'C', 'o', 'u', 'n', 't', '"',
                                    ':', ' ', '3'}));
    EXPECT_FALSE(fs::exists(dir / "save.config.broken.1"));

    // A second broken file in a later run does not replace the first one kept aside.
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frame();
    WriteBytes(SavePath(), "junk");
    fs::remove(dir / "save.config.bak");
    Add();
    EXPECT_TRUE(fs::exists(dir / "save.config.broken"));
    EXPECT_EQ(ReadBytes(dir / "save.config.broken.1"), (std::vector<uint8_t>{'j', 'u', 'n', 'k'}));
}

// Only a regular file of sane size is read as a save: a FIFO would hang the launch, a device would
// be read until memory runs out. Each is set aside and the backup is used.
TEST_F(SaveFileTest, WhatIsNotARegularSaveSizedFileIsRefused) {
    const std::string backup = Scrambled(R"({"diamondCount": 10})");
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"two megabytes",
         [](const fs::path& p) {
             WriteBytes(p, "{\"diamondCount\": 3, \"x\": \"" + std::string(2 << 20, 'a') + "\"}");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(SavePath());
        WriteBytes(dir / "save.config.bak", backup);
        GameDataSystem* data = Add();
        EXPECT_EQ(data->DiamondCount(), 10);
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "save.config.broken")));
        ASSERT_TRUE(data->SaveNow());
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        Frame();
        fs::remove_all(dir / "save.config.broken");
        fs::remove(SavePath());
    }
}

// A number longer than any unit names is refused at once: converting a million digits to and
// from text took seconds at every autosave.
TEST_F(SaveFileTest, AbsurdlyLongNumbersAreRefusedAtLoad) {
    // The coins have a million digits, far over the limit, while the experience has exactly
    // MaxDigits, which shows that the limit itself is still accepted.
    WriteBytes(SavePath(), Scrambled(R"({"diamondCount": 7, "coinCount": ")" + std::string(1'000'000, '9') +
                                     R"(", "exp": ")" + std::string(NumberUtility::MaxDigits, '9') + "\"}"));
    GameDataSystem* data = Add();
    EXPECT_EQ(data->DiamondCount(), 7);
    EXPECT_EQ(data->CoinCount(), 0);
    EXPECT_EQ(data->Exp().str().size(), NumberUtility::MaxDigits);  // the longest taken stays
    EXPECT_FALSE(data->LoadRepairs().empty());
}

// Balances stop at the longest number a save reads back, so no run of play can write a save whose
// coins the next launch would refuse.
TEST_F(SaveFileTest, CoinsStopAtTheLongestNumberASaveReadsBack) {
    GameDataSystem* data = Add();
    data->IncreaseCoin(NumberUtility::Largest());
    // The second gain would double the balance; both the coins and their history stay at the
    // largest value instead.
    data->IncreaseCoin(NumberUtility::Largest());
    EXPECT_EQ(data->CoinCount(), NumberUtility::Largest());
    EXPECT_EQ(data->TotalCoinCountInHistory(), NumberUtility::Largest());
    data = Relaunch();
    EXPECT_EQ(data->CoinCount(), NumberUtility::Largest());
    EXPECT_TRUE(data->LoadRepairs().empty());
}

// However many broken files pile up, the game keeps saving: the oldest set-aside file makes room.
TEST_F(SaveFileTest, SetAsideFilesAreBoundedOldestFirstOut) {
    for (int run = 0; run < SaveFileStore::kMaxSetAside + 3; ++run) {
        WriteBytes(SavePath(), "junk " + std::to_string(run));
        GameDataSystem* data = Add();
        EXPECT_TRUE(data->SaveNow()) << run;
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        Frame();
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".broken") != std::string::npos) {
            const auto bytes = ReadBytes(entry.path());
            kept.emplace_back(bytes.begin(), bytes.end());
        }
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"junk 3", "junk 4", "junk 5", "junk 6", "junk 7"}));
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldFileAndIsRetried) {
    GameDataSystem* data = Add();
    data->IncreaseDiamond(1);
    ASSERT_TRUE(data->SaveNow());
    const auto before = ReadBytes(SavePath());

    // Something in the way of the temporary file makes every write fail.
    fs::create_directories(dir / "save.config.tmp" / "blocker");
    data->IncreaseDiamond(1);
    log.clear();
    EXPECT_FALSE(data->SaveNow());
    EXPECT_EQ(ReadBytes(SavePath()), before);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("the old save is kept"), std::string::npos) << log.back();

    fs::remove_all(dir / "save.config.tmp");
    data->SaveData();
    Frame();
    Frame();
    EXPECT_EQ(nlohmann::json::parse(SavedJson())["diamondCount"], 2);
    EXPECT_EQ(nlohmann::json::parse(Unscramble(ReadBytes(dir / "save.config.bak")))["diamondCount"], 1);
}

// A car or player level above the tables' top means the tables are older or cut short, not that
// the save is wrong: the save is held as it is (as with a table that cannot be read) instead of
// being cut down to the tables for good. What is merely out of place is still repaired.
TEST_F(SaveFileTest, LevelsAboveTheTablesHoldTheSaveInsteadOfCuttingItDown) {
    struct Case {
        const char* name;
        std::function<void(PersistenceData&)> edit;
        bool held;
    };
    const Case cases[] = {
        {"a car above the vehicle table", [](PersistenceData& d) { d.slotCarLevels[1] = 14; }, true},
        {"a reward car above it",
         [](PersistenceData& d) {
             d.extraCarLevels = {2, 30};
         },
         true},
        {"the highest car above it", [](PersistenceData& d) { d.maxUnlockCarLevel = 25; }, true},
        {"a player level above the level table", [](PersistenceData& d) { d.playerLevel = 24; }, true},
        {"the selected car above the highest owned",
         [](PersistenceData& d) { d.currentSelectedCarLevel = 9; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PersistenceData d;
        d.slotCarLevels = {3, 4, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0};
        d.maxUnlockCarLevel = 4;
        d.playerLevel = 5;
        c.edit(d);
        const auto bytes = PersistenceDataCodec::Encode(d, true, PersistenceDataCodec::kScrambleKey);
        WriteBytes(SavePath(), std::string(bytes.begin(), bytes.end()));
        fs::remove(dir / "save.config.bak");
        GameDataSystem* data = Add();
        EXPECT_EQ(data->SavesHeld(), c.held);
        EXPECT_EQ(data->RepairAgainstTables(), !c.held);
        if (c.held) {
            EXPECT_FALSE(data->SaveNow());
            EXPECT_NE(data->HoldReason().find("table goes up to 10"), std::string::npos)
                << data->HoldReason();
        } else {
            EXPECT_EQ(data->CurrentSelectedCarLeve(), 4);
        }
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        Frame();
        if (c.held) {
            EXPECT_EQ(ReadBytes(SavePath()), bytes);
            EXPECT_FALSE(fs::exists(dir / "save.config.bak"));
        }
    }
}

TEST_F(SaveFileTest, RepairsWaitForTablesThatLoadLater) {
    game::testing::ClearTables();
    WriteBytes(SavePath(), Scrambled(R"({"slotCarLevels": [1, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})"));
    GameDataSystem* data = Add();
    EXPECT_EQ(data->GetCarLevels()[1], 99);  // nothing to check against yet
    EXPECT_FALSE(data->SavesHeld());
    game::testing::LoadTables();
    Frame();
    Frame();
    EXPECT_EQ(data->GetCarLevels()[1], 99);
    EXPECT_TRUE(data->SavesHeld());
}

// Counters and times edited to the ends of their types load inside their sound range, and
// counting on from there stops at the top instead of wrapping round. A time in the future (the
// clock turned back) counts as now, so nothing waits for it.
TEST_F(SaveFileTest, EditedValuesAreClampedAtLoadAndCountOnSafely) {
    struct Case {
        const char* field;
        std::function<void(GameDataSystem&)> check;
    };
    const double later = kNow + 86'400 * 365.0;
    const Case cases[] = {
        {R"("raceLevel": 2147483647)",
         [](GameDataSystem& d) {
             EXPECT_EQ(d.RaceLevel(), SaveLimits::kMaxCount);
             d.IncreaseRaceLevel();
             EXPECT_EQ(d.RaceLevel(), SaveLimits::kMaxCount);
         }},
        {R"("luckyWheelPlayedCount": 2147483647)",
         [](GameDataSystem& d) {
             EXPECT_EQ(d.LuckyWheelPlayedCount(), SaveLimits::kMaxCount);
             d.SetLuckyWheelPlayedCount(SaveLimits::Increment(d.LuckyWheelPlayedCount()));
             EXPECT_EQ(d.LuckyWheelPlayedCount(), SaveLimits::kMaxCount);
         }},
        {R"("freeDiamondGetTimes": 2147483647)",
         [](GameDataSystem& d) { EXPECT_EQ(d.FreeDiamondGetTimes(), SaveLimits::kMaxCount); }},
        {R"("luckyWheelTodayWatchAdRemainedCount": -1)",
         [](GameDataSystem& d) { EXPECT_EQ(d.Data().luckyWheelTodayWatchAdRemainedCount, 0); }},
        {R"("luckyWheelTodayWatchAdRemainedCount": -2147483648)",
         [](GameDataSystem& d) { EXPECT_EQ(d.Data().luckyWheelTodayWatchAdRemainedCount, 0); }},
        {R"("diamondCount": 2147483647)",
         [](GameDataSystem& d) {
             d.IncreaseDiamond(std::numeric_limits<int>::max());
             EXPECT_EQ(d.DiamondCount(), SaveLimits::kMaxCount);
         }},
        {R"("guideStep": 2147483647)",
         [](GameDataSystem& d) { EXPECT_EQ(d.GuideStep(), SaveLimits::kMaxCount); }},
        {R"("playerLevel": -2147483648)", [](GameDataSystem& d) { EXPECT_EQ(d.PlayerLevel(), 1); }},
        {R"("carPurchaseRecorder": {"keyList": [2], "valueList": [2147483647]})",
         [](GameDataSystem& d) {
             d.RecordCarLevelPurchaseOnce(2);
             EXPECT_EQ(d.GetCarLevelPurchaseCount(2), SaveLimits::kMaxCount);
         }},
        {R"("gameLaunchTimes": 4294967295, "totalGameTime": 4294967295)",
         [](GameDataSystem& d) {
             EXPECT_EQ(d.GameLaunchTimes(), 4294967295u);
             EXPECT_EQ(d.TotalGameTime(), 4294967295u);
         }},
        {R"("lastLeaveGameUTCTime": 1e19)",
         [](GameDataSystem& d) { EXPECT_EQ(d.LastLeaveGameUTCSeconds(), kNow); }},
        {R"("lastLeaveGameUTCTime": 1e300)",
         [](GameDataSystem& d) { EXPECT_EQ(d.LastLeaveGameUTCSeconds(), kNow); }},
        {R"("lastLeaveGameUTCTime": -1e300)",
         [](GameDataSystem& d) { EXPECT_EQ(d.LastLeaveGameUTCSeconds(), 0); }},
        {R"("lastGetFreeDiamondUtcTime": 1e19)",
         [](GameDataSystem& d) { EXPECT_EQ(d.LastFreeDiamondRewardGainUtcTime(), kNow); }},
        {R"("lastGetFreeDiamondUtcTime": -1e300)",
         [](GameDataSystem& d) { EXPECT_EQ(d.LastFreeDiamondRewardGainUtcTime(), kNow); }},
        {R"("aiForwardSpeed": -3e38)", [](GameDataSystem& d) { EXPECT_EQ(d.AiForwardSpeed(), 0); }},
        {R"("currentSelectedCarLevel": 2147483647)",
         [](GameDataSystem& d) { EXPECT_EQ(d.CurrentSelectedCarLeve(), d.MaxUnlockCarLevel()); }},
    };
    for (const Case& c : cases) {
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        Frame();
        PersistenceData base;
        base.lastLeaveGameUTCTime = kNow - 100;
        base.lastGetFreeDiamondUtcTime = kNow - 100;
        base.guideStep = 9;
        nlohmann::json json = nlohmann::json::parse(PersistenceDataCodec::ToJson(base));
        json.erase(PersistenceDataCodec::kChecksumKey);  // an edited file has none that holds
        const nlohmann::json edit = nlohmann::json::parse(std::string("{") + c.field + "}");
        for (auto it = edit.begin(); it != edit.end(); ++it) json[it.key()] = it.value();
        WriteBytes(SavePath(), Scrambled(json.dump()));
        fs::remove(dir / "save.config.bak");
        GameDataSystem* data = Add();
        SCOPED_TRACE(c.field);
        c.check(*data);
        EXPECT_FALSE(fs::exists(dir / "save.config.broken"));
    }
    // A future time is now also when it is well within range.
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frame();
    PersistenceData future;
    future.lastLeaveGameUTCTime = later;
    future.lastGetFreeDiamondUtcTime = later;
    const auto bytes = PersistenceDataCodec::Encode(future, true, PersistenceDataCodec::kScrambleKey);
    WriteBytes(SavePath(), std::string(bytes.begin(), bytes.end()));
    GameDataSystem* data = Add();
    EXPECT_EQ(data->LastLeaveGameUTCSeconds(), kNow);
    EXPECT_EQ(data->LastFreeDiamondRewardGainUtcTime(), kNow);
}
