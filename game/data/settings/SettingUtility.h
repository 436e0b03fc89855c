#pragma once

#include <memory>

#include "engine/core/Task.h"

namespace game {

class GameSetting;
class CarSetting;
class AiSetting;
class AdvertisementSetting;
class ReportSetting;
struct MergeCarSetting;
struct RoadSetting;
struct RoadEntityNameSet;
struct RegionFlagSpriteNameSet;

// The eleven setting records, loaded once at launch and shared by every reader.
// A record whose asset failed to load stays empty: its accessor throws a GameLogicException that
// names the asset, so a broken asset ends the step that needs it instead of crashing the game.
class SettingUtility {
public:
    // Starts all eleven loads at once and finishes when every one has arrived or failed.
    static engine::Task<> LoadSettingsAsync();

    static const game::GameSetting& GameSetting();
    static const game::AiSetting& FirstLevelAiSetting();
    static const game::AiSetting& NormalLevelAiSetting();
    static const game::RoadEntityNameSet& RoadEntityNameSet();
    static const game::RegionFlagSpriteNameSet& RegionFlagSpriteNameSet();
    static const game::MergeCarSetting& MergeCarSetting();
    static const game::RoadSetting& FirstLevelRoadSetting();
    static const game::RoadSetting& NormalRoadSetting();
    // Not const: the difficulty system and the computer steering set its overrides at run time.
    static game::CarSetting& AiCarSetting();
    static const game::ReportSetting& ReportSetting();
    static const game::AdvertisementSetting& AdvertisementSetting();

    // Whether a record is present (the launch and tests check before reading).
    static bool HasGameSetting();
    static bool AllLoaded();

    // For tests and tools that build records without assets.
    static void SetGameSetting(std::shared_ptr<game::GameSetting> setting);
    static void SetFirstLevelAiSetting(std::shared_ptr<game::AiSetting> setting);
    static void SetNormalLevelAiSetting(std::shared_ptr<game::AiSetting> setting);
    static void SetRoadEntityNameSet(std::shared_ptr<game::RoadEntityNameSet> setting);
    static void SetRegionFlagSpriteNameSet(std::shared_ptr<game::RegionFlagSpriteNameSet> setting);
    static void SetMergeCarSetting(std::shared_ptr<game::MergeCarSetting> setting);
    static void SetFirstLevelRoadSetting(std::shared_ptr<game::RoadSetting> setting);
    static void SetNormalRoadSetting(std::shared_ptr<game::RoadSetting> setting);
    static void SetAiCarSetting(std::shared_ptr<game::CarSetting> setting);
    static void SetReportSetting(std::shared_ptr<game::ReportSetting> setting);
    static void SetAdvertisementSetting(std::shared_ptr<game::AdvertisementSetting> setting);
    // Empties every record.
    static void Clear();
};

}  // namespace game
