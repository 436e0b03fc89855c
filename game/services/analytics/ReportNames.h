/*
 * Ties the constants used in code to the exact strings that go out in analytics reports. Event
 * names and parameter keys sit in separate tables, and ReportEventSystem pairs them up. Several
 * strings differ from their constant's name, so the string is what counts outside the program:
 * renaming a constant changes no report, while editing a string does.
 */
#pragma once

namespace game {

// Event names as the analytics services know them.
struct ReportEventName {
    static constexpr const char* SignIn = "Res";
    static constexpr const char* Login = "Login";
    static constexpr const char* RaceStart = "Start";
    static constexpr const char* RaceVictory = "Victory";
    static constexpr const char* LevelUp = "LevelUp";
    static constexpr const char* CarUnlock = "CarUnlock";
    // The guide strings do not follow one pattern: the first start and the third completion carry
    // no ordinal, unlike the four between them.
    static constexpr const char* StartFirstGuide = "StartGuide";
    static constexpr const char* CompleteFirstGuide = "CompleteFirstGuide";
    static constexpr const char* StartSecondGuide = "StartSecondGuide";
    static constexpr const char* CompleteSecondGuide = "CompleteSecondGuide";
    static constexpr const char* StartThirdGuide = "StartThirdGuide";
    static constexpr const char* CompleteThirdGuide = "CompleteGuide";
    static constexpr const char* LuckyWheelPlayed = "Spin";
    static constexpr const char* ShowRewardAd = "VideoAdShow";
    static constexpr const char* ClickRewardAd = "VideoAdClick";
    static constexpr const char* PlayRewardAd = "VideoAdPlay";
    static constexpr const char* CloseRewardAd = "VideoAdClose";
};

// Parameter keys.
struct ReportParameterName {
    static constexpr const char* TotalGameTime = "TotalGameTime";
    static constexpr const char* DeviceId = "DeviceID";
    static constexpr const char* Version = "Version";
    static constexpr const char* TotalCoinCountInHistory = "TotalGoldCoins";
    static constexpr const char* CoinIdleEarningPerSeconds = "GoldCoinGainRate";
    // Shared by several events, so its meaning depends on the event: the race's level, the
    // player's level or the car's level.
    static constexpr const char* Level = "Level";
    static constexpr const char* Reward = "Reward";
    static constexpr const char* CrashCarTimes = "HitTimes";
    static constexpr const char* RewardAdLocate = "RewardAdLocate";
};

}  // namespace game
