/*
 * Names the integer keys by which a form is requested; UIConfig maps each of them to a prefab name
 * and a depth.
 */
#pragma once

namespace game {

// Ids of the game's forms, consecutive from 1 in declaration order.
struct FormType {
    static constexpr int ControlForm = 1;
    static constexpr int RaceMatchForm = 2;
    static constexpr int MatchEvaluationForm = 3;
    static constexpr int CarMergeMainForm = 4;
    static constexpr int BuyCarForm = 5;
    static constexpr int TipForm = 6;
    static constexpr int CarUnlockedForm = 7;
    static constexpr int LevelUpForm = 8;
    static constexpr int BlackForm = 9;
    static constexpr int LoadingForm = 10;
    static constexpr int GuideForm = 11;
    static constexpr int AirDropGiftBoxForm = 12;
    static constexpr int SettingForm = 13;
    static constexpr int AppEvaluationForm = 14;
    static constexpr int OfflineEarningsForm = 15;
    static constexpr int LuckyWheelForm = 16;
    static constexpr int DailyRewardForm = 17;
    static constexpr int CarCollectionForm = 18;
    static constexpr int MissionForm = 19;
    // Equals the last id, as numbering starts at 1. A new form takes 20, raises Count and needs a
    // row in UIConfig's table, or its lookup yields ErrorForm.
    static constexpr int Count = 19;
};

}  // namespace game
