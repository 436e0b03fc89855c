#pragma once

namespace game {

// Ids of the game-wide events, consecutive from 1 in declaration order.
struct GameEventID {
    static constexpr int OnFormOpened = 1;
    static constexpr int OnFormClosed = 2;
    static constexpr int OnJoystickControl = 3;
    static constexpr int OnCarCollide = 4;
    static constexpr int OnCollideComboUpdated = 5;
    static constexpr int OnCarReachFinishLine = 6;
    static constexpr int OnLocalPlayerPlaceChanged = 7;
    static constexpr int OnPlayerLevelUp = 8;
    static constexpr int OnPlayerExpChange = 9;
    static constexpr int OnCoinCountChanged = 10;
    static constexpr int OnDiamondCountChanged = 11;
    static constexpr int OnCarMerged = 12;
    static constexpr int OnNewCarGot = 13;
    static constexpr int OnCarDeleted = 14;
    static constexpr int OnGiftBoxOpened = 15;
    static constexpr int OnMaxUnlockVehicleLevelIncreased = 16;
    static constexpr int OnTotalIdleCoinEarningChanged = 17;
    static constexpr int OnCoinRainMultipleEarningStatusChanged = 18;
    static constexpr int OnRaceCoinCountChanged = 19;
    static constexpr int OnStartRaceEvaluation = 20;
    static constexpr int OnSoundStatusChanged = 21;
    static constexpr int OnVibrationStatusChanged = 22;
    static constexpr int OnEnteringRace = 23;
    static constexpr int OnLuckyWheelTodayWatchAdRemainedCountChanged = 24;
    static constexpr int OnGraphicQualityChanged = 25;
    static constexpr int OnCarStartBoost = 26;
    // What a run counts (purchases, diamond spins, rewarded ads, races), delivered at once so a
    // frame's count matches the balances it left.
    static constexpr int OnCarPurchased = 27;
    static constexpr int OnLuckyWheelDiamondSpin = 28;
    static constexpr int OnRewardAdWatched = 29;
    static constexpr int OnRaceCompleted = 30;
    static constexpr int Count = 30;
};

}  // namespace game
