/*
 * Keeps the player's progress in memory and moves it to and from the save file. LoadData reads and
 * repairs a record and turns the coin and experience texts into big integers; from then on the big
 * integers are the working values, and the texts in data are rewritten just before each encode.
 * Mutators change this state, mostly fire an event, and in some cases call SaveData, which only
 * marks a save as due. OnUpdate later encodes the record and posts it to the writer, while losing
 * focus and removal go through SaveNow, which waits for the result. Car and player levels are
 * checked against the game tables once those are filled, and a save that goes beyond them blocks
 * further writing.
 */
#include "game/data/save/GameDataSystem.h"
#include "game/data/save/LocalDate.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/platform/FocusEvents.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/save/SaveFileStore.h"
#include "game/data/save/SaveWriter.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/events/SettingEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/RunStats.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {
namespace {

// A saved number that does not parse counts as 0, like a new record.
BigInteger ParseSaved(const std::string& text, const char* key, std::vector<std::string>& repairs) {
    // Tested first because ToBigInteger throws on bad text. "12a", an empty string or a number
    // longer than NumberUtility::MaxDigits gives 0 and a repair line instead of a failed load.
    if (NumberUtility::IsBigIntegerText(text)) return NumberUtility::ToBigInteger(text);
    repairs.push_back(std::string(key) + ": not a number, 0 used");
    return 0;
}

// The smallest date, for an empty or unreadable stored date.
constexpr std::chrono::year_month_day kMinDate{std::chrono::year{1}, std::chrono::January,
                                               std::chrono::day{1}};

}  // namespace

// An empty dataDir leaves store and writer null. The game then runs in memory only, and every
// later use of either pointer has to allow for null.
GameDataSystem::GameDataSystem(std::string dataDir, bool developerSave)
    : dataDir(std::move(dataDir)), developerSave(developerSave) {
    // Written with this-> because the parameter of the same name has already been moved from.
    if (!this->dataDir.empty()) {
        store = std::make_unique<SaveFileStore>(SavePath());
        // The writer works on the store it is given here, so the store has to be created first.
        writer = std::make_unique<SaveWriter>(*store);
    }
}

// Defined here, where SaveFileStore and SaveWriter are complete types, as deleting them through a
// unique_ptr requires.
GameDataSystem::~GameDataSystem() = default;

GameDataSystem* GameDataSystem::Get() { return SystemEntry::Get<GameDataSystem>(SystemID::GameDataSystem); }

std::string GameDataSystem::SavePath() const {
    return dataDir.empty() ? std::string() : dataDir + "/save.config";
}

double GameDataSystem::UnixNow() const {
    // A clock that has been set replaces the system time, so everything stamped or compared here
    // follows it. The system time comes in whole seconds, rounded down.
    if (clock) return clock();
    return NumberUtility::ConvertToUnixTimestamp(std::chrono::system_clock::now());
}

void GameDataSystem::Fire(engine::GameEventArgs* args) {
    engine::Engine::Current().Events().Fire(this, args);
}

void GameDataSystem::OnAdd() {
    // Loading replaces the whole record, so it has to come before the launch is counted; the other
    // way round the increment would be lost.
    LoadData();
    // Stops at the largest uint32_t instead of wrapping round to 0.
    if (data.gameLaunchTimes < std::numeric_limits<uint32_t>::max()) data.gameLaunchTimes += 1;
    autoSaveTimer = AutoSaveInterval;
    // Save when the game loses focus; a test with no host has no focus to lose.
    if (auto* focus =
            engine::Engine::Exists() ? engine::Engine::Current().Get<engine::FocusEvents>() : nullptr)
        focus->Subscribe(this, [this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

// Can run with no file, no folder or empty tables. It starts from a default record, replaces it
// only with one that decodes, then repairs single values, noting most repairs in loadRepairs.
void GameDataSystem::LoadData() {
    loadRepairs.clear();
    data = PersistenceData{};
    if (store) {
        const bool scrambled = !developerSave;
        // Judges each candidate content for the store by a trial read. A damaged but readable
        // record is only a last resort, so an undamaged one can be preferred to it. The record and
        // repairs of the trial are thrown away.
        auto accept = [scrambled](const std::vector<uint8_t>& content, std::string& why) {
            PersistenceData record;
            std::vector<std::string> repairs;
            switch (PersistenceDataCodec::Read(content, scrambled, PersistenceDataCodec::kScrambleKey, record,
                                               repairs, &why)) {
                case PersistenceDataCodec::Trust::Whole:
                    return SaveFileStore::Verdict::Accepted;
                case PersistenceDataCodec::Trust::Damaged:
                    return SaveFileStore::Verdict::LastResort;
                case PersistenceDataCodec::Trust::None:
                    break;
            }
            return SaveFileStore::Verdict::Refused;
        };
        std::vector<uint8_t> bytes;
        bool lastResort = false;
        if (store->Load(accept, bytes, lastResort) != SaveFileStore::Source::None) {
            PersistenceData loaded;
            // The chosen bytes are decoded again, this time keeping the repairs. If that fails,
            // data stays the default record set at the top.
            if (PersistenceDataCodec::Decode(bytes, scrambled, PersistenceDataCodec::kScrambleKey, loaded,
                                             loadRepairs))
                data = std::move(loaded);
        }
        for (const auto& note : store->TakeNotes())
            (note.error ? engine::Log::Error : engine::Log::Warning)(note.text);
    } else {
        engine::Log::Warning("save: no data folder given, progress is kept in memory only");
    }
    // The coin balance may be negative and is kept so, unlike experience and the historical total,
    // which are set to 0 below.
    coinCount = ParseSaved(data.coinCount, "coinCount", loadRepairs);
    exp = ParseSaved(data.exp, "exp", loadRepairs);
    totalCoinCountInHistory =
        ParseSaved(data.totalCoinCountInHistory, "totalCoinCountInHistory", loadRepairs);
    if (exp < 0) {
        loadRepairs.push_back("exp: negative, 0 used");
        exp = 0;
    }
    if (totalCoinCountInHistory < 0) {
        loadRepairs.push_back("totalCoinCountInHistory: negative, 0 used");
        totalCoinCountInHistory = 0;
    }
    // A negative selection means none has been stored, so the highest unlocked car is used.
    // RepairAgainstTables later checks that choice against the vehicle table.
    if (data.currentSelectedCarLevel < 0) data.currentSelectedCarLevel = data.maxUnlockCarLevel;
    if (data.lastGetFreeDiamondUtcTime < 0) data.lastGetFreeDiamondUtcTime = UnixNow();
    ClampTimesToNow();
    // Both checks start afresh for the new record. A table that is still empty leaves its flag
    // false, and OnUpdate tries again.
    vehiclesChecked = levelsChecked = false;
    RepairAgainstTables();
    for (const auto& line : loadRepairs) engine::Log::Warning("save: repaired " + line);
}

// A device clock that was set back leaves stored times ahead of now, and time elapsed since them
// would be negative. With 5000 stored and a clock at 3000, the value becomes 3000.
void GameDataSystem::ClampTimesToNow() {
    const double now = UnixNow();
    for (auto [key, time] : {std::pair{"lastLeaveGameUTCTime", &data.lastLeaveGameUTCTime},
                             std::pair{"lastGetFreeDiamondUtcTime", &data.lastGetFreeDiamondUtcTime}}) {
        if (*time > now) {
            loadRepairs.push_back(std::string(key) + ": in the future, now used");
            *time = now;
        }
    }
}

// Play goes on, but SaveDataImmediate and SaveNow return false before posting anything. Only the
// first reason is kept and logged; later calls return at once.
void GameDataSystem::HoldSaves(const std::string& reason) {
    if (savesHeld) return;
    savesHeld = true;
    holdReason = reason;
    if (writer) writer->Cancel();
    engine::Log::Error("save: " + reason + "; the save is left untouched");
}

// Checks each table once, as soon as it has rows, so it may be called repeatedly. Returns false
// when saves are held, either from before or because this call found levels beyond a table; in
// that case the levels that led to it are left as they were.
bool GameDataSystem::RepairAgainstTables() {
    if (savesHeld) return false;
    const size_t before = loadRepairs.size();
    if (!vehiclesChecked && !VehicleTable::valueList.empty()) {
        vehiclesChecked = true;
        const int top = VehicleTable::MaximumVehicleLevel();
        // Cars beyond the table's top mean the table is older or cut short: repairing them down
        // would cost the player those cars for good, in the save and the backup.
        int highest = data.maxUnlockCarLevel;
        for (int level : data.slotCarLevels) highest = std::max(highest, level);
        for (int level : data.extraCarLevels) highest = std::max(highest, level);
        // This test has to come before any repair below. With a table top of 50 and a stored car
        // of level 52, saves are held and the 52 stays; repairing first would turn it into 0.
        if (highest > top) {
            HoldSaves("the save holds car level " + std::to_string(highest) +
                      ", the vehicle table goes up to " + std::to_string(top));
            return false;
        }
        // A level inside the table's range that it does not know is no car.
        auto fix = [](int level) { return level <= 0 || VehicleTable::Find(level) ? level : 0; };
        for (int& level : data.slotCarLevels) {
            const int fixed = fix(level);
            if (fixed != level)
                loadRepairs.push_back("slotCarLevels: unknown car level " + std::to_string(level));
            level = fixed;
        }
        // A gift box needs a car under it. This runs after the slots are repaired, so a slot
        // emptied just above loses its box as well.
        auto& boxes = data.giftBoxOnSlotIndexList;
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                                   [&](int slot) { return data.slotCarLevels[slot] <= 0; }),
                    boxes.end());
        auto& extra = data.extraCarLevels;
        for (int& level : extra) level = fix(level);
        extra.erase(std::remove(extra.begin(), extra.end(), 0), extra.end());
        if (!VehicleTable::Find(data.maxUnlockCarLevel)) {
            loadRepairs.push_back("maxUnlockCarLevel: unknown car level " +
                                  std::to_string(data.maxUnlockCarLevel));
            // Steps down to the nearest level the table knows, stopping at 1. With rows 1 to 5 and
            // 8, a stored 7 becomes 5.
            int known = data.maxUnlockCarLevel;
            while (known > 1 && !VehicleTable::Find(known)) --known;
            data.maxUnlockCarLevel = known;
        }
        // Comes after the highest unlocked level is repaired, since that value is both the limit
        // and the fallback here.
        if (data.currentSelectedCarLevel > data.maxUnlockCarLevel ||
            !VehicleTable::Find(data.currentSelectedCarLevel))
            data.currentSelectedCarLevel = data.maxUnlockCarLevel;
    }
    if (!levelsChecked && !LevelTable::valueList.empty()) {
        levelsChecked = true;
        // Takes the last row's id as the highest level, which relies on the rows being in
        // ascending order of id.
        const int last = LevelTable::valueList.back().Id();
        if (data.playerLevel > last) {
            HoldSaves("the save holds player level " + std::to_string(data.playerLevel) +
                      ", the level table goes up to " + std::to_string(last));
            return false;
        }
        // EarningExp looks up the row of the current level and does nothing more without one, so
        // an unknown level would stop all progress.
        if (!LevelTable::Find(data.playerLevel)) {
            loadRepairs.push_back("playerLevel: unknown level " + std::to_string(data.playerLevel));
            data.playerLevel = 1;
        }
    }
    for (size_t i = before; i < loadRepairs.size(); ++i)
        engine::Log::Warning("save: repaired " + loadRepairs[i]);
    return true;
}

void GameDataSystem::OnUpdate(float deltaTime) {
    // Tables may be filled after the save was loaded, so the check is repeated until both have
    // been seen or saves are held.
    if (!savesHeld && (!vehiclesChecked || !levelsChecked)) RepairAgainstTables();
    CollectFinishedSaves();
    // A long stall counts as one second at most: after a frame of 5 seconds, the play time and the
    // autosave timer both move by 1.
    const float dt = std::min(deltaTime, 1.0f);
    updateTotalPlayTimeTimer += dt;
    if (updateTotalPlayTimeTimer >= 1) {
        updateTotalPlayTimeTimer = 0;
        if (data.totalGameTime < std::numeric_limits<uint32_t>::max()) data.totalGameTime += 1;
    }
    autoSaveTimer -= dt;
    if (autoSaveTimer <= 0) {
        autoSaveTimer = AutoSaveInterval;
        needSave = true;
    }
    // Requests from mutators and the autosave timer meet in this one flag, so many changes between
    // two updates cost a single encode and post.
    if (needSave) {
        needSave = false;
        SaveDataImmediate();
    }
}

// Only losing focus matters. The leave time is set before SaveNow so that it is part of the record
// written.
void GameDataSystem::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    data.lastLeaveGameUTCTime = UnixNow();
    // A phone may end a game in the background without a word: the save is on disk first.
    SaveNow();
}

void GameDataSystem::OnRemove() {
    // The focus callback captures this, so it has to be removed before the system goes away.
    if (auto* focus =
            engine::Engine::Exists() ? engine::Engine::Current().Get<engine::FocusEvents>() : nullptr)
        focus->Unsubscribe(this);
    SystemBase::OnRemove();
    data.lastLeaveGameUTCTime = UnixNow();
    SaveNow();
}

// Writes nothing itself; the next OnUpdate does. Restarting the timer keeps an autosave from
// following right behind the requested save.
void GameDataSystem::SaveData() {
    needSave = true;
    autoSaveTimer = AutoSaveInterval;
}

// Posts the record without waiting. True means it was handed to the writer, not that it is on
// disk; CollectFinishedSaves picks up the result later. The texts are refreshed even when nothing
// can be posted, so data always matches the big integers afterwards.
bool GameDataSystem::SaveDataImmediate() {
    data.coinCount = coinCount.str();
    data.exp = exp.str();
    data.totalCoinCountInHistory = totalCoinCountInHistory.str();
    if (!writer || savesHeld) return false;
    writer->Post(PersistenceDataCodec::Encode(data, !developerSave, PersistenceDataCodec::kScrambleKey));
    return true;
}

// The blocking form of SaveDataImmediate: it waits for its own ticket and returns whether that
// write succeeded. Use it where the game may end straight afterwards.
bool GameDataSystem::SaveNow() {
    data.coinCount = coinCount.str();
    data.exp = exp.str();
    data.totalCoinCountInHistory = totalCoinCountInHistory.str();
    if (!writer || savesHeld) return false;
    const uint64_t ticket =
        writer->Post(PersistenceDataCodec::Encode(data, !developerSave, PersistenceDataCodec::kScrambleKey));
    const bool written = writer->Wait(ticket);
    CollectFinishedSaves();
    // Set after CollectFinishedSaves, which writes the same flag, so the result of this save has
    // the last word.
    RunStats::Get().lastSaveFailed = !written;
    return written;
}

// Waits for saves already posted. It does not encode the current state, so changes made since the
// last post are not included.
void GameDataSystem::FinishSaves() {
    if (!writer) return;
    writer->WaitAll();
    CollectFinishedSaves();
}

void GameDataSystem::CollectFinishedSaves() {
    if (!writer) return;
    std::vector<SaveFileStore::Note> notes;
    bool written = true;
    // With nothing finished since the last call, the flag in RunStats keeps its earlier value.
    if (!writer->TakeFinished(notes, written)) return;
    // On failure the store has left the old file; the next save tries again.
    for (const auto& note : notes) (note.error ? engine::Log::Error : engine::Log::Warning)(note.text);
    RunStats::Get().lastSaveFailed = !written;
}

// --- queries ---

int GameDataSystem::TotalMergeSlotCount() const {
    // Level 1 gives 4 slots and each further level one more, up to kSlotCount. A negative level
    // counts as 0 and gives 3.
    return std::min(PersistenceData::kSlotCount, std::max(0, data.playerLevel) + 3);
}

// Finds the lowest empty slot among those the player's level has opened. When all are taken,
// slotIndex is -1, which must not be passed on to the slot setters, as they throw on it.
bool GameDataSystem::TryFindEmptyCarSlot(int& slotIndex) const {
    const int usable = std::min(PersistenceData::kSlotCount, TotalMergeSlotCount());
    for (int i = 0; i < usable; ++i) {
        if (data.slotCarLevels[i] == 0) {
            slotIndex = i;
            return true;
        }
    }
    slotIndex = -1;
    return false;
}

// Accepts any index below kSlotCount, including slots the player has not opened yet. An empty slot
// gives false, level 0 and no gift box, even if a box mark is still stored for it.
bool GameDataSystem::TryGetCarLevelOnSlot(int slotIndex, int& carLevel, bool& isGiftBoxUnOpened) const {
    if (slotIndex < 0 || slotIndex >= PersistenceData::kSlotCount)
        throw std::out_of_range("slotIndex " + std::to_string(slotIndex) + " 越界");
    isGiftBoxUnOpened = false;
    const int level = data.slotCarLevels[slotIndex];
    if (level <= 0) {
        carLevel = 0;
        return false;
    }
    carLevel = level;
    const auto& boxes = data.giftBoxOnSlotIndexList;
    isGiftBoxUnOpened = std::find(boxes.begin(), boxes.end(), slotIndex) != boxes.end();
    return true;
}

std::vector<int> GameDataSystem::GetCarLevels() const {
    return std::vector<int>(data.slotCarLevels.begin(), data.slotCarLevels.end());
}

// Fills the caller's vector, so repeated calls can reuse its memory.
void GameDataSystem::GetCarLevels(std::vector<int>& result) const {
    result.assign(data.slotCarLevels.begin(), data.slotCarLevels.end());
}

int GameDataSystem::GetCarLevelPurchaseCount(int carLevel) const {
    return data.carPurchaseRecorder.GetPurchaseCount(carLevel);
}

// Reads "2024/3/7" as 2024, 3 and 7. An empty part, a third slash, more than four digits in a part
// or an impossible day such as 2024/2/30 gives kMinDate, which RefreshLuckyWheelTodayWatchAdCount
// treats as not spun today.
std::chrono::year_month_day GameDataSystem::LuckyWheelLastDrawDateTime() const {
    // Exactly "yyyy/M/d": digits only, month and day without required leading zeros.
    const std::string& s = data.luckyWheelLastDrawDateTime;
    int parts[3] = {0, 0, 0};
    int part = 0;
    int digits = 0;
    for (char c : s) {
        if (c == '/') {
            // Refuses a slash with no digits before it and keeps part at 2 or less, so the index
            // into parts stays in range.
            if (digits == 0 || ++part > 2) return kMinDate;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 4) {
            parts[part] = parts[part] * 10 + (c - '0');
            ++digits;
        } else {
            return kMinDate;
        }
    }
    if (part != 2 || digits == 0) return kMinDate;
    const std::chrono::year_month_day date{std::chrono::year{parts[0]},
                                           std::chrono::month{static_cast<unsigned>(parts[1])},
                                           std::chrono::day{static_cast<unsigned>(parts[2])}};
    return date.ok() && parts[0] >= 1 ? date : kMinDate;
}

// --- mutators ---

void GameDataSystem::IncreaseCoin(const BigInteger& count) {
    // Zero changes nothing, so it neither asks for a save nor fires an event.
    if (count == 0) return;
    // Every grant and every payment reaches the file at once: a phone or a browser tab may end
    // the game before the next autosave.
    SaveData();
    // A negative count is a payment. Nothing here checks that the balance covers it, so callers
    // have to do that first. Asking for the save before this change is fine, because the encode
    // only happens in a later OnUpdate.
    coinCount += count;
    if (count > 0) totalCoinCountInHistory += count;
    // Beyond the longest number the save reads back, the next launch would find no coins at all.
    const BigInteger& largest = NumberUtility::Largest();
    if (coinCount > largest) coinCount = largest;
    if (coinCount < -largest) coinCount = -largest;
    if (totalCoinCountInHistory > largest) totalCoinCountInHistory = largest;
    Fire(OnCoinCountChangedEventArgs::Create(coinCount));
}

// The sum is taken in 64 bits so it cannot overflow, then kept from 0 to kMaxCount. Paying 8 with
// 5 in hand leaves 0 rather than failing, so the price has to be checked beforehand. The event
// fires even for a count of 0.
void GameDataSystem::IncreaseDiamond(int count) {
    const int64_t sum = int64_t(data.diamondCount) + count;
    data.diamondCount = static_cast<int>(std::clamp<int64_t>(sum, 0, SaveLimits::kMaxCount));
    if (count != 0) SaveData();
    Fire(OnDiamondCountChangedEventArgs::Create(data.diamondCount));
}

// Adds experience and climbs as many levels as it pays for. With 80 in hand, 200 added and
// requirements of 100 and 150, 280 becomes 180 and then 30, two levels up if neither is the cap.
// Each level fires its own event with the experience left over; the plain change event is fired
// only when no level was gained or the cap is reached. No save is requested here.
void GameDataSystem::EarningExp(const BigInteger& expAdd) {
    if (expAdd < 0) throw GameLogicException("不支持减少经验值 " + expAdd.str());
    if (expAdd == 0) return;
    exp += expAdd;
    bool levelGained = false;
    while (const LevelTable::Row* row = LevelTable::Find(data.playerLevel)) {
        const BigInteger requirement = NumberUtility::ToBigInteger(row->RequiresExp());
        if (exp < requirement) {
            if (!levelGained) Fire(OnPlayerExpChangeEventArgs::Create(exp));
            return;
        }
        if (data.playerLevel + 1 >= static_cast<int>(LevelTable::valueList.size())) {
            // At the cap, experience stays at exactly the requirement and the surplus is dropped,
            // so it cannot pile up.
            exp = requirement;
            Fire(OnPlayerExpChangeEventArgs::Create(exp));
            return;
        }
        data.playerLevel += 1;
        exp -= requirement;
        levelGained = true;
        Fire(OnPlayerLevelUpEventArgs::Create(data.playerLevel, exp));
    }
}

void GameDataSystem::IncreaseRaceLevel() {
    data.raceLevel = SaveLimits::Increment(data.raceLevel);
    SaveData();
}

// The highest level never goes down: a lower one is ignored without an event.
void GameDataSystem::UpdateMaxUnlockCarLevel(int newLevel) {
    if (newLevel < data.maxUnlockCarLevel) return;
    data.maxUnlockCarLevel = newLevel;
    Fire(OnMaxUnlockVehicleLevelIncreasedEventArgs::Create(newLevel));
}

void GameDataSystem::CheckSlotIndex(int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= PersistenceData::kSlotCount)
        throw GameLogicException("设置车位信息出错，slot index: " + std::to_string(slotIndex));
}

// Sets the level only. Gift box marks are left alone, the level is not checked against the table,
// and the change waits for the next save requested elsewhere or by the autosave timer.
void GameDataSystem::SetSlotCarLevel(int slotIndex, int level) {
    CheckSlotIndex(slotIndex);
    data.slotCarLevels[slotIndex] = level;
}

void GameDataSystem::RecordGiftBoxOnSlot(int slotIndex) {
    CheckSlotIndex(slotIndex);
    data.giftBoxOnSlotIndexList.push_back(slotIndex);
    SaveData();
}

// A slot without a box is ignored, with no event. The mark is erased before the event is fired, so
// a handler that asks TryGetCarLevelOnSlot already sees the box as opened.
void GameDataSystem::RemoveGiftBoxOnSlot(int slotIndex) {
    CheckSlotIndex(slotIndex);
    auto& boxes = data.giftBoxOnSlotIndexList;
    auto it = std::find(boxes.begin(), boxes.end(), slotIndex);
    if (it == boxes.end()) return;
    boxes.erase(it);
    engine::Engine::Current().Events().FireNow(this, OnGiftBoxOpenedEventArgs::Create(slotIndex));
}

void GameDataSystem::RecordCarLevelPurchaseOnce(int carLevel) {
    data.carPurchaseRecorder.RecordCarLevelPurchaseOnce(carLevel);
}

// Extra cars wait in a queue: added at the back, taken from the front.
void GameDataSystem::AddExtraCarToData(int carLevel) { data.extraCarLevels.push_back(carLevel); }

void GameDataSystem::AddExtraCarToData(const std::vector<int>& carLevels) {
    data.extraCarLevels.insert(data.extraCarLevels.end(), carLevels.begin(), carLevels.end());
}

// Taking a car out removes it from the record, so the caller has to place it or hand it back
// through AddExtraCarToData, or it is lost.
bool GameDataSystem::TryGetOutNotSpawnedAirDropRewardCarLevel(int& carLevel) {
    if (data.extraCarLevels.empty()) {
        carLevel = 0;
        return false;
    }
    carLevel = data.extraCarLevels.front();
    data.extraCarLevels.erase(data.extraCarLevels.begin());
    return true;
}

void GameDataSystem::SetSoundEnable(bool value) {
    data.soundEnable = value;
    Fire(OnSoundStatusChangedEventArgs::Create(value));
}

void GameDataSystem::SetVibrationEnable(bool value) {
    data.vibrationEnable = value;
    Fire(OnVibrationStatusChangedEventArgs::Create(value));
}

void GameDataSystem::SetGraphicQuality(game::GraphicQuality value) {
    // Setting the same quality again does nothing, whereas the sound and vibration setters above
    // fire their event every time.
    if (value == data.graphicQuality) return;
    data.graphicQuality = value;
    Fire(OnGraphicQualityChangedEventArgs::Create(value));
}

// Refills the day's spins until the first one is used; after that the stored date equals today and
// the count is left alone. With a dailyCount of 5 and 2 left from yesterday, the count becomes 5.
// A negative dailyCount counts as 0.
void GameDataSystem::RefreshLuckyWheelTodayWatchAdCount(int dailyCount) {
    const auto today = LocalToday();
    if (LuckyWheelLastDrawDateTime() == today) return;
    // No spin yet today: the day's spins are all there (the count also shrinks with a smaller
    // setting).
    const int remained = std::max(0, dailyCount);
    if (remained == data.luckyWheelTodayWatchAdRemainedCount) return;
    data.luckyWheelTodayWatchAdRemainedCount = remained;
    Fire(OnLuckyWheelTodayWatchAdRemainedCountChangedEventArgs::Create(remained));
}

// Does not look at the date itself, so on a new day RefreshLuckyWheelTodayWatchAdCount has to run
// first, or yesterday's remaining count applies.
bool GameDataSystem::UseLuckyWheelTodayWatchAd() {
    if (data.luckyWheelTodayWatchAdRemainedCount <= 0) return false;
    --data.luckyWheelTodayWatchAdRemainedCount;
    // The day of this spin: the count is not refilled again until the next day.
    RecordLuckyWheelLastDrawDateTimeToNow();
    Fire(OnLuckyWheelTodayWatchAdRemainedCountChangedEventArgs::Create(
        data.luckyWheelTodayWatchAdRemainedCount));
    SaveData();
    return true;
}

// A localDate function that has been set replaces the device's date, both for the refill check and
// for the recorded spin day.
std::chrono::year_month_day GameDataSystem::LocalToday() const {
    return localDate ? localDate() : game::TodayLocal();
}

void GameDataSystem::RecordLuckyWheelLastDrawDateTimeToNow() {
    const auto today = LocalToday();
    // The text has to be in the form LuckyWheelLastDrawDateTime reads. Otherwise it would come
    // back as kMinDate and the spins would be refilled on the same day.
    data.luckyWheelLastDrawDateTime = FormatDate(today);
}

}  // namespace game
