/*
 * Fills a new game record with fixed mid-game values, encodes it and writes it as save.config,
 * unless something of that name is already there.
 */
#include "app/bot/SampleSave.h"

#include <chrono>
#include <filesystem>

#include "game/data/save/PersistenceData.h"
#include "game/data/save/PersistenceDataCodec.h"
#include "game/data/save/SaveFileStore.h"

namespace app {

bool WriteSampleSaveIfMissing(const std::string& dataDir) {
    const std::filesystem::path path = std::filesystem::path(dataDir) / "save.config";
    std::error_code ec;
    // This status does not follow links, so a dangling link counts as an existing save too and is
    // left alone.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
    std::filesystem::create_directories(dataDir, ec);
    game::PersistenceData data;
    data.raceLevel = 3;
    data.gameLaunchTimes = 4;
    data.playerLevel = 6;
    data.exp = "120";
    data.coinCount = "48250";
    data.totalCoinCountInHistory = "91000";
    data.diamondCount = 45;
    // One level per slot, 0 for an empty one; the gift box at index 7 is the level-1 car, and the
    // highest level equals maxUnlockCarLevel.
    data.slotCarLevels = {6, 5, 5, 4, 3, 3, 2, 1, 0, 0, 0, 0};
    data.giftBoxOnSlotIndexList = {7};
    data.maxUnlockCarLevel = 6;
    data.currentSelectedCarLevel = 6;
    data.playerName = "Ace";
    data.guideStep = 9;  // well past the onboarding guide
    // Just left: no offline window over the first look.
    data.lastLeaveGameUTCTime = static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    data.lastGetFreeDiamondUtcTime = data.lastLeaveGameUTCTime;
    const auto bytes =
        game::PersistenceDataCodec::Encode(data, true, game::PersistenceDataCodec::kScrambleKey);
    std::string why;
    return game::SaveFileStore::WriteNewFile(path.string(), bytes, why);
}

}  // namespace app
