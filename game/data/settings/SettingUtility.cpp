/*
 * Loads the JSON setting assets and keeps the decoded records in one process-wide holder that the
 * static accessors read. A load starts all requests, suspends until each has reported, then
 * decodes the texts in list order and replaces the held records. The position in the path list
 * ties the steps together: one index picks the asset, the target record and the path named in
 * errors. The setters and Clear write to the same holder, so a later load overwrites what they put
 * there.
 */
#include "game/data/settings/SettingUtility.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/settings/AdvertisementSetting.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/MergeCarSetting.h"
#include "game/data/settings/RegionFlagSpriteNameSet.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/RoadEntityNameSet.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/settings/SettingParser.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {
namespace {

// A null pointer is the only mark of a record that is not loaded; there is no separate flag to
// keep in step.
struct Records {
    std::shared_ptr<game::GameSetting> gameSetting;
    std::shared_ptr<AiSetting> firstLevelAiSetting;
    std::shared_ptr<AiSetting> normalLevelAiSetting;
    std::shared_ptr<game::RoadEntityNameSet> roadEntityNameSet;
    std::shared_ptr<game::RegionFlagSpriteNameSet> regionFlagSpriteNameSet;
    std::shared_ptr<game::MergeCarSetting> mergeCarSetting;
    std::shared_ptr<RoadSetting> firstLevelRoadSetting;
    std::shared_ptr<RoadSetting> normalRoadSetting;
    std::shared_ptr<CarSetting> aiCarSetting;
    std::shared_ptr<game::ReportSetting> reportSetting;
    std::shared_ptr<game::AdvertisementSetting> advertisementSetting;
};

// Built on the first call, so code that runs during static initialization elsewhere still finds a
// constructed holder, with null records.
Records& Current() {
    static Records records;
    return records;
}

// In load order; the index is the position in this list.
constexpr std::array<const char*, 11> kSettingPaths = {
    "Setting/GameSetting.asset",
    "Setting/FirstLevelAiSetting.asset",
    "Setting/NormalLevelAiSetting.asset",
    "Setting/RoadEntityNameSet.asset",
    "Setting/RegionFlagSpriteNameSet.asset",
    "Setting/MergeCarSetting.asset",
    "Setting/FirstLevelRoadSetting.asset",
    "Setting/NormalRoadSetting.asset",
    "Setting/AiCarSetting.asset",
    "Setting/ReportSetting.asset",
    "Setting/AdvertisementSetting.asset",
};

// The index only shapes the message: an empty record with index 5 throws "setting not loaded:
// Setting/MergeCarSetting.asset". The reference does not keep the record alive, so do not store it
// across a reload, a setter or Clear.
template <class T>
const T& Require(const std::shared_ptr<T>& record, int index) {
    if (!record) throw GameLogicException(std::string("setting not loaded: ") + kSettingPaths[index]);
    return *record;
}

// A record from a loaded asset, or empty (logged) when the asset is missing or does not apply.
template <class T>
std::shared_ptr<T> Decode(const std::shared_ptr<engine::Asset>& asset, int index) {
    if (!asset) return nullptr;  // the resource manager logged the failure with its path
    // A fresh record for each load, so a key absent from the new text falls back to the
    // constructor default and not to a value from an earlier load.
    auto record = std::make_shared<T>();
    try {
        SettingParser::Parse(kSettingPaths[index], asset->Text(), *record);
    } catch (const SettingParseError& e) {
        engine::Log::Error(e.what());
        // The record may be half filled at this point; returning null drops it, so readers never
        // see a partly applied asset. Other exception types pass through to the caller.
        return nullptr;
    }
    return record;
}

}  // namespace

// Finishes normally even when assets fail, so callers learn the outcome from AllLoaded or from an
// accessor that throws. Records from an earlier load stay readable during the wait.
engine::Task<> SettingUtility::LoadSettingsAsync() {
    auto* resources = engine::ResourceManager::Current();
    if (!resources) {
        engine::Log::Error("settings: no resource manager, every setting stays empty");
        Clear();
        co_return;
    }
    // All eleven loads run at once; each reports into its place, success or not (null).
    struct Pending {
        // Counts failures as well as successes; otherwise one missing asset would keep the wait
        // below from ending.
        size_t arrived = 0;
        std::array<std::shared_ptr<engine::Asset>, kSettingPaths.size()> assets;
    };
    // Shared with the callbacks and the wait condition, so a load that reports late still writes
    // to live memory even if this coroutine is gone.
    auto pending = std::make_shared<Pending>();
    for (size_t i = 0; i < kSettingPaths.size(); ++i) {
        // Straight from the resource manager (the game's asset folder under the root): the
        // asset helpers of the runtime stand above this layer.
        resources->LoadAsset(std::string("Assets/Game/") + kSettingPaths[i], engine::AssetType::Setting,
                             {[pending, i](const std::string&, std::shared_ptr<engine::Asset> asset) {
                                  // Stored before the count goes up, so a full count means the
                                  // successful assets are already in their places.
                                  pending->assets[i] = std::move(asset);
                                  ++pending->arrived;
                              },
                              [pending](const std::string&, const std::string&) { ++pending->arrived; }});
    }
    // Relies on each load calling exactly one of its two callbacks, once: with ten reports the
    // coroutine stays suspended, with eleven it goes on.
    engine::WaitUntil allArrived([pending] { return pending->arrived == kSettingPaths.size(); });
    co_await allArrived;
    const auto& assets = pending->assets;

    // Nothing suspends from here on, so other coroutines on this thread cannot see a mix of old
    // and new records. A failed asset assigns null and so removes the earlier record. The numbers
    // follow kSettingPaths; reordering that list means changing them here and in the accessors.
    Records& r = Current();
    r.gameSetting = Decode<game::GameSetting>(assets[0], 0);
    r.firstLevelAiSetting = Decode<AiSetting>(assets[1], 1);
    r.normalLevelAiSetting = Decode<AiSetting>(assets[2], 2);
    r.roadEntityNameSet = Decode<game::RoadEntityNameSet>(assets[3], 3);
    r.regionFlagSpriteNameSet = Decode<game::RegionFlagSpriteNameSet>(assets[4], 4);
    r.mergeCarSetting = Decode<game::MergeCarSetting>(assets[5], 5);
    r.firstLevelRoadSetting = Decode<RoadSetting>(assets[6], 6);
    r.normalRoadSetting = Decode<RoadSetting>(assets[7], 7);
    r.aiCarSetting = Decode<CarSetting>(assets[8], 8);
    r.reportSetting = Decode<game::ReportSetting>(assets[9], 9);
    r.advertisementSetting = Decode<game::AdvertisementSetting>(assets[10], 10);
}

const game::GameSetting& SettingUtility::GameSetting() { return Require(Current().gameSetting, 0); }
const AiSetting& SettingUtility::FirstLevelAiSetting() { return Require(Current().firstLevelAiSetting, 1); }
const AiSetting& SettingUtility::NormalLevelAiSetting() { return Require(Current().normalLevelAiSetting, 2); }
const game::RoadEntityNameSet& SettingUtility::RoadEntityNameSet() {
    return Require(Current().roadEntityNameSet, 3);
}
const game::RegionFlagSpriteNameSet& SettingUtility::RegionFlagSpriteNameSet() {
    return Require(Current().regionFlagSpriteNameSet, 4);
}
const game::MergeCarSetting& SettingUtility::MergeCarSetting() {
    return Require(Current().mergeCarSetting, 5);
}
const RoadSetting& SettingUtility::FirstLevelRoadSetting() {
    return Require(Current().firstLevelRoadSetting, 6);
}
const RoadSetting& SettingUtility::NormalRoadSetting() { return Require(Current().normalRoadSetting, 7); }
// The holder points to a non-const CarSetting and only Require adds the const, so the cast
// restores access the pointer already gives. Changes land in the shared record and last until it
// is replaced or cleared.
CarSetting& SettingUtility::AiCarSetting() {
    return const_cast<CarSetting&>(Require(Current().aiCarSetting, 8));
}
const game::ReportSetting& SettingUtility::ReportSetting() { return Require(Current().reportSetting, 9); }
const game::AdvertisementSetting& SettingUtility::AdvertisementSetting() {
    return Require(Current().advertisementSetting, 10);
}

bool SettingUtility::HasGameSetting() { return Current().gameSetting != nullptr; }

// One null record makes this false. Records put in through the setters count the same as loaded
// ones.
bool SettingUtility::AllLoaded() {
    const Records& r = Current();
    return r.gameSetting && r.firstLevelAiSetting && r.normalLevelAiSetting && r.roadEntityNameSet &&
           r.regionFlagSpriteNameSet && r.mergeCarSetting && r.firstLevelRoadSetting && r.normalRoadSetting &&
           r.aiCarSetting && r.reportSetting && r.advertisementSetting;
}

// Like the other setters, takes over the caller's share of the record. Passing null empties it,
// and its accessor then throws.
void SettingUtility::SetGameSetting(std::shared_ptr<game::GameSetting> s) {
    Current().gameSetting = std::move(s);
}
void SettingUtility::SetFirstLevelAiSetting(std::shared_ptr<AiSetting> s) {
    Current().firstLevelAiSetting = std::move(s);
}
void SettingUtility::SetNormalLevelAiSetting(std::shared_ptr<AiSetting> s) {
    Current().normalLevelAiSetting = std::move(s);
}
void SettingUtility::SetRoadEntityNameSet(std::shared_ptr<game::RoadEntityNameSet> s) {
    Current().roadEntityNameSet = std::move(s);
}
void SettingUtility::SetRegionFlagSpriteNameSet(std::shared_ptr<game::RegionFlagSpriteNameSet> s) {
    Current().regionFlagSpriteNameSet = std::move(s);
}
void SettingUtility::SetMergeCarSetting(std::shared_ptr<game::MergeCarSetting> s) {
    Current().mergeCarSetting = std::move(s);
}
void SettingUtility::SetFirstLevelRoadSetting(std::shared_ptr<RoadSetting> s) {
    Current().firstLevelRoadSetting = std::move(s);
}
void SettingUtility::SetNormalRoadSetting(std::shared_ptr<RoadSetting> s) {
    Current().normalRoadSetting = std::move(s);
}
void SettingUtility::SetAiCarSetting(std::shared_ptr<CarSetting> s) { Current().aiCarSetting = std::move(s); }
void SettingUtility::SetReportSetting(std::shared_ptr<game::ReportSetting> s) {
    Current().reportSetting = std::move(s);
}
void SettingUtility::SetAdvertisementSetting(std::shared_ptr<game::AdvertisementSetting> s) {
    Current().advertisementSetting = std::move(s);
}

// Drops the holder's share of the records; references handed out earlier dangle unless someone
// else still owns the record.
void SettingUtility::Clear() { Current() = Records{}; }

}  // namespace game
