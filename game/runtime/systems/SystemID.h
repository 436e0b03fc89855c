/*
 * Names the integer keys of the game's systems, in the form that the SystemEntry registry takes
 * for lookup and removal. They are plain int constants, so they pass to its int parameters without
 * a cast.
 */
#pragma once

namespace game {

// Ids of the game's systems, consecutive from 1 in declaration order.
struct SystemID {
    static constexpr int SceneSystem = 1;
    static constexpr int EntitySystem = 2;
    static constexpr int UISystem = 3;
    static constexpr int NormalMatchLoadSystem = 4;
    static constexpr int LocalPlayerCarLoadSystem = 5;
    static constexpr int RaceCameraLoadSystem = 6;
    static constexpr int CarCollideSystem = 7;
    static constexpr int MatchPlaceSystem = 8;
    // Shares its name with the class GameDataSystem; the SystemID:: prefix keeps the two apart.
    static constexpr int GameDataSystem = 9;
    static constexpr int MaxUnlockCarLevelIncreaseHandleSystem = 10;
    static constexpr int PlayerLevelUpHandleSystem = 11;
    static constexpr int IdleCoinEarningSystem = 12;
    static constexpr int OfflineCoinEarningSystem = 13;
    static constexpr int RaceCoinHandleSystem = 14;  // class RaceMatchCoinHandleSystem
    static constexpr int DynamicDifficultySystem = 15;
    static constexpr int ReportEventSystem = 16;
    static constexpr int AdvertisementSystem = 17;
    static constexpr int AirDropSystem = 18;
    static constexpr int GuideSystem = 19;
    static constexpr int SoundSystem = 20;
    static constexpr int VibrationSystem = 21;
    static constexpr int DevicePerformanceDetectSystem = 22;
    static constexpr int FreeDiamondSystem = 23;
    static constexpr int MissionSystem = 24;
    // Equals the highest id because numbering starts at 1. A system appended after MissionSystem
    // takes 25, and Count has to be raised by hand.
    static constexpr int Count = 24;
};

}  // namespace game
