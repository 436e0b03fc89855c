#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/numbers/BigInteger.h"
#include "game/data/save/PersistenceData.h"
#include "game/data/save/SaveLimits.h"
#include "game/runtime/events/GraphicQuality.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace engine {
class GameEventArgs;
}

namespace game {

class SaveFileStore;
class SaveWriter;

// Owns the player's save record: loads it when added, offers its values, fires the events of the
// changes, and writes it back every 30 seconds, on a save request, when the application loses
// focus and at shutdown. The only writer of the save file.
class GameDataSystem final : public SystemBase {
public:
    static constexpr float AutoSaveInterval = 30;
    static constexpr const char* DateFormat = "yyyy/M/d";

    // dataDir is the persistent data folder; empty keeps the save in memory only. Developer saves
    // are plain JSON; device saves are scrambled with the game's constant key.
    explicit GameDataSystem(std::string dataDir = {}, bool developerSave = false);
    ~GameDataSystem() override;

    static GameDataSystem* Get();

    int ID() const override { return SystemID::GameDataSystem; }
    void OnAdd() override;
    void OnUpdate(float deltaTime) override;
    void OnRemove() override;
    // The platform's focus report: losing focus saves at once.
    void OnApplicationFocus(bool hasFocus);

    // Seconds since 1970 UTC, and today's local date; tests fix them.
    void SetClock(std::function<double()> unixNow) { clock = std::move(unixNow); }
    void SetLocalDate(std::function<std::chrono::year_month_day()> today) { localDate = std::move(today); }
    // Stops every later save and repair: the game could not read its data and must leave the
    // player's files exactly as they are. Logged once with the reason.
    void HoldSaves(const std::string& reason);
    bool SavesHeld() const { return savesHeld; }
    const std::string& HoldReason() const { return holdReason; }
    // Checks the record against the loaded tables (car levels, player level) and repairs what is
    // merely unknown. A car or player level above the tables' top is the tables' fault (an older
    // or cut-down table), not the save's: the saves are then held and this answers false.
    // Runs by itself once the tables are there; callable right after they load.
    bool RepairAgainstTables();

    uint32_t TotalGameTime() const { return data.totalGameTime; }
    uint32_t GameLaunchTimes() const { return data.gameLaunchTimes; }
    const BigInteger& CoinCount() const { return coinCount; }
    const BigInteger& Exp() const { return exp; }
    const BigInteger& TotalCoinCountInHistory() const { return totalCoinCountInHistory; }
    int DiamondCount() const { return data.diamondCount; }
    int PlayerLevel() const { return data.playerLevel; }
    int MaxUnlockCarLevel() const { return data.maxUnlockCarLevel; }
    const std::array<int, PersistenceData::kSlotCount>& CarLevelsOnSlot() const { return data.slotCarLevels; }
    int RaceLevel() const { return data.raceLevel; }
    double LastLeaveGameUTCSeconds() const { return data.lastLeaveGameUTCTime; }
    game::GraphicQuality GraphicQuality() const { return data.graphicQuality; }
    void SetGraphicQuality(game::GraphicQuality value);
    double LastFreeDiamondRewardGainUtcTime() const { return data.lastGetFreeDiamondUtcTime; }
    void SetLastFreeDiamondRewardGainUtcTime(double value) { data.lastGetFreeDiamondUtcTime = value; }
    int FreeDiamondGetTimes() const { return data.freeDiamondGetTimes; }
    void SetFreeDiamondGetTimes(int value) { data.freeDiamondGetTimes = SaveLimits::ClampCount(value); }
    int LuckyWheelPlayedCount() const { return data.luckyWheelPlayedCount; }
    void SetLuckyWheelPlayedCount(int value) { data.luckyWheelPlayedCount = SaveLimits::ClampCount(value); }
    int CurrentSelectedCarLeve() const { return data.currentSelectedCarLevel; }
    void SetCurrentSelectedCarLeve(int value) { data.currentSelectedCarLevel = value; }
    const std::string& PlayerName() const { return data.playerName; }
    void SetPlayerName(std::string value) { data.playerName = std::move(value); }
    float AiForwardSpeed() const { return data.aiForwardSpeed; }
    void SetAiForwardSpeed(float value) { data.aiForwardSpeed = value; }
    int GuideStep() const { return data.guideStep; }
    void SetGuideStep(int value) { data.guideStep = value; }
    bool SoundEnable() const { return data.soundEnable; }
    void SetSoundEnable(bool value);
    bool VibrationEnable() const { return data.vibrationEnable; }
    void SetVibrationEnable(bool value);
    // The translucent car of the best race on the road style (the settings window's switch).
    bool GhostEnable() const { return data.ghostEnable; }
    void SetGhostEnable(bool value) {
        data.ghostEnable = value;
        SaveData();
    }

    int TotalMergeSlotCount() const;
    bool TryFindEmptyCarSlot(int& slotIndex) const;
    bool TryGetCarLevelOnSlot(int slotIndex, int& carLevel, bool& isGiftBoxUnOpened) const;
    std::vector<int> GetCarLevels() const;
    void GetCarLevels(std::vector<int>& result) const;
    int GetCarLevelPurchaseCount(int carLevel) const;
    // The stored "yyyy/M/d" date; 0001/1/1 when empty or unreadable.
    std::chrono::year_month_day LuckyWheelLastDrawDateTime() const;
    // Today's local date (the date a test set, if any).
    std::chrono::year_month_day LocalToday() const;

    void IncreaseCoin(const BigInteger& count);
    void IncreaseDiamond(int count);
    void EarningExp(const BigInteger& expAdd);
    void IncreaseRaceLevel();
    void UpdateMaxUnlockCarLevel(int newLevel);
    void SetSlotCarLevel(int slotIndex, int level);
    void RecordGiftBoxOnSlot(int slotIndex);
    void RemoveGiftBoxOnSlot(int slotIndex);
    void RecordCarLevelPurchaseOnce(int carLevel);
    void AddExtraCarToData(int carLevel);
    void AddExtraCarToData(const std::vector<int>& carLevels);
    bool TryGetOutNotSpawnedAirDropRewardCarLevel(int& carLevel);
    void RecordLuckyWheelLastDrawDateTimeToNow();
    // The wheel's advertisement spins left today. A new local day (since the last spin) starts
    // again with dailyCount; fires OnLuckyWheelTodayWatchAdRemainedCountChanged when it changes.
    int LuckyWheelTodayWatchAdRemainedCount() const { return data.luckyWheelTodayWatchAdRemainedCount; }
    void RefreshLuckyWheelTodayWatchAdCount(int dailyCount);
    // Takes one of today's advertisement spins; false when none is left.
    bool UseLuckyWheelTodayWatchAd();
    double LastShopAdCarUtcTime() const { return data.lastShopAdCarUtcTime; }
    void RecordShopAdCarToNow() { data.lastShopAdCarUtcTime = UnixNow(); }
    // Seconds since 1970 UTC by the system's clock (the one tests and reports fix).
    double Now() const { return UnixNow(); }
    // Writes at the next update.
    void SaveData();
    // Starts writing the record as it is now, off the main thread; false when there is nowhere
    // to write (no data folder, saves held). A failed write is logged and the next save retries.
    bool SaveDataImmediate();
    // Writes the record as it is now and returns once it is on disk: for the moments the game
    // may end right after (quit, focus loss, a browser tab being hidden). False (logged) when
    // the write failed.
    bool SaveNow();
    // Returns once every save started so far has reached the disk or failed.
    void FinishSaves();

    // The record as it stands (big numbers as of the last save) and the save file's path.
    const PersistenceData& Data() const { return data; }
    // The record for the garage features whose keys have no accessor of their own (daily
    // reward, auto-merge, missions); the caller requests the save.
    PersistenceData& EditData() { return data; }
    std::string SavePath() const;
    // Repairs made to the loaded save, one line each (also logged).
    const std::vector<std::string>& LoadRepairs() const { return loadRepairs; }

private:
    void LoadData();
    // Times stored in the future (a clock turned back) count as now.
    void ClampTimesToNow();
    // Logs what the background writer reported and notes whether the last save reached the disk.
    void CollectFinishedSaves();
    void CheckSlotIndex(int slotIndex) const;
    double UnixNow() const;
    void Fire(engine::GameEventArgs* args);

    std::string dataDir;
    bool developerSave;
    std::unique_ptr<SaveFileStore> store;
    // Declared after the store it writes through, so it finishes first.
    std::unique_ptr<SaveWriter> writer;
    PersistenceData data;
    // The live numbers; the record's strings are refreshed from them when saving.
    BigInteger coinCount, exp, totalCoinCountInHistory;
    bool needSave = false;
    float autoSaveTimer = AutoSaveInterval;
    float updateTotalPlayTimeTimer = 0;
    bool savesHeld = false;
    std::string holdReason;
    bool vehiclesChecked = false;
    bool levelsChecked = false;
    std::function<double()> clock;
    std::function<std::chrono::year_month_day()> localDate;
    std::vector<std::string> loadRepairs;
};

}  // namespace game
