#pragma once

namespace game::testing {

// Every key the save file holds, in the order the save record lists them.
inline const char* const kEverySaveKey[] = {"totalGameTime",
                                            "gameLaunchTimes",
                                            "raceLevel",
                                            "playerLevel",
                                            "coinCount",
                                            "totalCoinCountInHistory",
                                            "diamondCount",
                                            "exp",
                                            "slotCarLevels",
                                            "giftBoxOnSlotIndexList",
                                            "maxUnlockCarLevel",
                                            "currentSelectedCarLevel",
                                            "carPurchaseRecorder",
                                            "playerName",
                                            "aiForwardSpeed",
                                            "guideStep",
                                            "extraCarLevels",
                                            "soundEnable",
                                            "vibrationEnable",
                                            "lastLeaveGameUTCTime",
                                            "luckyWheelPlayedCount",
                                            "luckyWheelTodayWatchAdRemainedCount",
                                            "luckyWheelLastDrawDateTime",
                                            "graphicQuality",
                                            "lastGetFreeDiamondUtcTime",
                                            "freeDiamondGetTimes"};

}  // namespace game::testing
