#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/save/CarPurchaseRecorder.h"
#include "game/runtime/events/GraphicQuality.h"

namespace game {

// Everything the game remembers about the player between runs, as written to the save file.
// Big numbers are kept as decimal text here; GameDataSystem holds the live values.
struct PersistenceData {
    static constexpr int kSlotCount = 12;

    uint32_t totalGameTime = 0;
    uint32_t gameLaunchTimes = 0;
    int raceLevel = 1;
    int playerLevel = 1;
    std::string coinCount = "0";
    std::string totalCoinCountInHistory = "0";
    int diamondCount = 0;
    std::string exp = "0";
    std::array<int, kSlotCount> slotCarLevels{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<int> giftBoxOnSlotIndexList;
    int maxUnlockCarLevel = 1;
    int currentSelectedCarLevel = -1;
    CarPurchaseRecorder carPurchaseRecorder;
    std::string playerName = "Player";
    float aiForwardSpeed = 0;
    int guideStep = 0;
    std::vector<int> extraCarLevels;
    bool soundEnable = true;
    bool vibrationEnable = true;
    double lastLeaveGameUTCTime = 0;
    int luckyWheelPlayedCount = 0;
    int luckyWheelTodayWatchAdRemainedCount = 0;
    std::string luckyWheelLastDrawDateTime;
    GraphicQuality graphicQuality = GraphicQuality::High;
    double lastGetFreeDiamondUtcTime = -1;
    int freeDiamondGetTimes = 0;
    // Unix seconds of the last car the shop gave for an advertisement; 0 for never.
    double lastShopAdCarUtcTime = 0;
    // Daily reward: days claimed so far (the calendar's day is the next one) and the local date
    // of the last claim, "yyyy/M/d".
    int dailyRewardClaimedDays = 0;
    std::string dailyRewardLastClaimDate;
    // The local date the calendar last opened by itself: once a day, at the first start.
    std::string dailyRewardShownDate;
    // Auto-merge boost time left, seconds: a boost paid for survives a restart.
    float autoMergeRemainedSeconds = 0;
    // The missions board: the Mission rows on offer, their progress, and the goals claimed.
    std::vector<int> missionIds;
    std::vector<int> missionProgress;
    int missionsClaimed = 0;
    // The ghost car of the best race on the road style (the settings window's switch).
    bool ghostEnable = true;
};

}  // namespace game
