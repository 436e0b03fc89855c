/*
 * Checks how progress gets to disk and back: the scrambled and plain forms, the moments a save is
 * written, the repair of bad values and the fallback to a backup. Tests either change a running
 * system and start it again with Relaunch, or place bytes at SavePath and let Add load them.
 * Removing the system and running a Frame ends a run and leaves a save behind, so files are
 * planted only after that. Beside save.config, the directory may hold a .bak with the previous
 * save, a .tmp used while writing, and .broken files that could not be read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>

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
    ASSERT_TRUE(fs::exists(SavePath()));
    const auto raw = ReadBytes(SavePath());
    ASSERT_FALSE(raw.empty());
    EXPECT_NE(raw.front(), '{');  // scrambled on the device build
    const auto json = nlohmann::json::parse(SavedJson());
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    // Equal counts together with the containment loop below prove that the key sets match exactly,
    // with no extra key in the save.
    EXPECT_EQ(keys.size(), std::size(game::testing::kEverySaveKey));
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
    ASSERT_TRUE(data->SaveDataImmediate());
    EXPECT_EQ(ReadBytes(SavePath()).front(), '{');
    // Switching the developer switch between runs keeps the progress.
    GameDataSystem* device = Relaunch(false);
    // The plain file loads although this run writes scrambled ones: the mode decides how a save is
    // written, not which form can be read.
    EXPECT_EQ(device->DiamondCount(), 7);
    ASSERT_TRUE(device->SaveDataImmediate());
    EXPECT_NE(ReadBytes(SavePath()).front(), '{');
    EXPECT_EQ(Relaunch(true)->DiamondCount(), 7);
}

TEST_F(SaveFileTest, SavesAreWrittenOnRequestFocusLossAndShutdown) {
    GameDataSystem* data = Add();
    Frame();
    // SaveData only files a request, and the write happens in the next frame; SaveDataImmediate
    // writes during the call.
    data->SaveData();
    EXPECT_FALSE(fs::exists(SavePath()));
    Frame();
    EXPECT_TRUE(fs::exists(SavePath()));

    data->IncreaseDiamond(3);
    now = kNow + 10;
    data->OnApplicationFocus(true);  // regaining focus does nothing
    // The file still holds the 0 from the earlier save, which proves that gaining focus wrote
    // nothing.
    EXPECT_EQ(nlohmann::json::parse(SavedJson())["diamondCount"], 0);
    // Losing focus writes at once, with no Frame in between, since the game may get no further
    // frame in the background.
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
    EXPECT_FALSE(fs::exists(SavePath()));
    // 29 + 1.25 seconds passes the 30-second mark, while 29 alone did not.
    RunFor(1.25f);
    ASSERT_TRUE(fs::exists(SavePath()));
    data->IncreaseDiamond(5);
    data->SaveData();  // a request restarts the countdown
    Frame();
    // With the file gone, its return can only mean a new write. The countdown restarted at the
    // requested save, so nothing appears after 29.5 seconds, but it does one second later.
    fs::remove(SavePath());
    RunFor(29.5f);
    EXPECT_FALSE(fs::exists(SavePath()));
    RunFor(1);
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

// Each key on its own is enough for a readable save, so the rule above refuses only records that
// hold nothing of the game's.
TEST_F(SaveFileTest, AnyOneKnownKeyMakesARecordReadable) {
    GameDataSystem* data = Add();
    data->IncreaseDiamond(4);
    data->SetSlotCarLevel(2, 3);
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frame();
    // Taking the values from a save the game wrote gives each key a value of the right kind.
    const nlohmann::json full = nlohmann::json::parse(SavedJson());
    for (const char* key : game::testing::kEverySaveKey) {
        SCOPED_TRACE(key);
        // The nested braces build an object with one member, the key and its value, rather than an
        // array.
        WriteBytes(SavePath(), Scrambled(nlohmann::json{{key, full[key]}}.dump()));
        // Without a backup, the single key has to carry the load by itself.
        fs::remove(dir / "save.config.bak");
        Add();
        EXPECT_FALSE(fs::exists(dir / "save.config.broken"));
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        Frame();
        fs::remove(dir / "save.config.broken");
    }
}

// The key is the game's own constant: a setting asset with another key (edited or damaged)
// changes nothing about reading or writing the save.
TEST_F(SaveFileTest, TheScrambleKeyIsNotTakenFromTheGameSetting) {
    auto setting = std::make_shared<GameSetting>();
    setting->saveScrambleKey = {1, 2, 3, 4, 5};
    SettingUtility::SetGameSetting(setting);
    // Scrambled with the fixture's usual key, not the one in the setting, so reading 21 shows that
    // the setting is ignored.
    WriteBytes(SavePath(), Scrambled(R"({"diamondCount": 21})"));
    GameDataSystem* data = Add();
    EXPECT_EQ(data->DiamondCount(), 21);
    ASSERT_TRUE(data->SaveDataImmediate());
    EXPECT_EQ(nlohmann::json::parse(SavedJson())["diamondCount"], 21);
    // The setting is shared by the whole process, so it is cleared before other tests run.
    SettingUtility::SetGameSetting(nullptr);
}

TEST_F(SaveFileTest, ABrokenFileWithoutBackupIsKeptAsideNotOverwritten) {
    WriteBytes(SavePath(), "{\"diamondCount\": 3");  // cut off mid-write
    GameDataSystem* data = Add();
    EXPECT_EQ(data->DiamondCount(), 0);  // a new player...
    EXPECT_EQ(data->GetCarLevels()[0], 1);
    ASSERT_TRUE(data->SaveDataImmediate());
    // The second save replaces the first one and must neither touch the file set aside nor put
    // another beside it.
    ASSERT_TRUE(data->SaveDataImmediate());
    // ...while the unreadable file waits beside the new save for someone to rescue it.
    EXPECT_EQ(ReadBytes(dir / "save.config.broken"),
              (std::vector<uint8_t>{'{', '"', 'd', 'i', 'a', 'm', 'o', 'n', 'd', 'C', 'o', 'u', 'n', 't', '"',
                                    ':', ' ', '3'}));
    EXPECT_FALSE(fs::exists(dir / "save.config.broken.1"));

    // A second broken file in a later run does not replace the first one kept aside.
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frame();
    WriteBytes(SavePath(), "junk");
    // The earlier saves left a backup; deleting it makes this run, too, start with nothing to fall
    // back on.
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
        // Puts the unsuitable entry at the save path, which must be free when it is called.
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"two megabytes",
         [](const fs::path& p) {
             // Apart from its length of over 2 MiB this is valid JSON with a known key, so loading
             // 10 instead of 3 shows that size alone refuses it.
             WriteBytes(p, "{\"diamondCount\": 3, \"x\": \"" + std::string(2 << 20, 'a') + "\"}");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(SavePath());
        WriteBytes(dir / "save.config.bak", backup);
        GameDataSystem* data = Add();
        EXPECT_EQ(data->DiamondCount(), 10);
        // symlink_status looks at the entry itself, so in the device case it is the link that is
        // found and not /dev/zero behind it.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "save.config.broken")));
        ASSERT_TRUE(data->SaveDataImmediate());
        SystemEntry::RemoveSystem(SystemID::GameDataSystem);
        Frame();
        // The folder case has contents, which a plain remove would refuse to delete.
        fs::remove_all(dir / "save.config.broken");
        // The save just written would make the next mkfifo or symlink fail because the name
        // exists.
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
        // Numbering the contents shows later which runs' files were kept.
        WriteBytes(SavePath(), "junk " + std::to_string(run));
        GameDataSystem* data = Add();
        EXPECT_TRUE(data->SaveDataImmediate()) << run;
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
    // Directory order is unspecified, so the list is sorted; comparing as text works while the run
    // numbers have one digit.
    std::sort(kept.begin(), kept.end());
    // Of the eight runs, 0 to 7, the three oldest files have made room. This list assumes a limit
    // of five and has to change along with kMaxSetAside.
    EXPECT_EQ(kept, (std::vector<std::string>{"junk 3", "junk 4", "junk 5", "junk 6", "junk 7"}));
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldFileAndIsRetried) {
    GameDataSystem* data = Add();
    data->IncreaseDiamond(1);
    ASSERT_TRUE(data->SaveDataImmediate());
    const auto before = ReadBytes(SavePath());

    // Something in the way of the temporary file makes every write fail.
    fs::create_directories(dir / "save.config.tmp" / "blocker");
    data->IncreaseDiamond(1);
    // Emptied so that the last entry checked below comes from the failed write.
    log.clear();
    EXPECT_FALSE(data->SaveDataImmediate());
    EXPECT_EQ(ReadBytes(SavePath()), before);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("the old save is kept"), std::string::npos) << log.back();

    fs::remove_all(dir / "save.config.tmp");
    data->SaveData();
    // The system becomes active at the end of its first frame, so the request is served in the
    // second.
    Frame();
    Frame();
    EXPECT_EQ(nlohmann::json::parse(SavedJson())["diamondCount"], 2);
    // The backup holds the save from before the successful retry, with 1 diamond; the failed
    // attempt did not disturb that order.
    EXPECT_EQ(nlohmann::json::parse(Unscramble(ReadBytes(dir / "save.config.bak")))["diamondCount"], 1);
}

TEST_F(SaveFileTest, LoadedLevelsAreRepairedAgainstTheTables) {
    WriteBytes(SavePath(), Scrambled(R"({"slotCarLevels": [3, 99, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0],
        "giftBoxOnSlotIndexList": [1, 2, 3], "maxUnlockCarLevel": 50, "currentSelectedCarLevel": 40,
        "playerLevel": 77, "extraCarLevels": [2, 0, 300]})"));
    GameDataSystem* data = Add();
    // Level 99 is lowered to 10, the highest the fixture's tables allow, so the player keeps a car
    // in that slot.
    EXPECT_EQ(data->GetCarLevels(), (std::vector<int>{3, 10, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The box on slot 2 is dropped because no car stands there; slots 1 and 3 have cars.
    EXPECT_EQ(data->Data().giftBoxOnSlotIndexList, (std::vector<int>{1, 3}));
    EXPECT_EQ(data->MaxUnlockCarLevel(), 10);
    EXPECT_EQ(data->CurrentSelectedCarLeve(), 10);
    EXPECT_EQ(data->PlayerLevel(), 10);
    // The 0 is no car and is removed, while 300 is lowered to 10 like the cars in the slots.
    EXPECT_EQ(data->Data().extraCarLevels, (std::vector<int>{2, 10}));
}

TEST_F(SaveFileTest, RepairsWaitForTablesThatLoadLater) {
    game::testing::ClearTables();
    WriteBytes(SavePath(), Scrambled(R"({"slotCarLevels": [1, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})"));
    GameDataSystem* data = Add();
    // Without tables there is no highest level, so 99 is left alone rather than treated as wrong.
    EXPECT_EQ(data->GetCarLevels()[1], 99);  // nothing to check against yet
    game::testing::LoadTables();
    // Two frames are needed: the first makes the system active, and the second runs its update,
    // where the tables are found and the repair is made.
    Frame();
    Frame();
    EXPECT_EQ(data->GetCarLevels()[1], 10);
}
