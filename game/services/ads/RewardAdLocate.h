#pragma once

namespace game {

// Placement names of the rewarded ads, as the analytics reports know them.
struct RewardAdLocate {
    static constexpr const char* RaceComplete = "RaceReward";
    static constexpr const char* Parachute = "Parachute";
    static constexpr const char* MultipleReward = "TripleReward";
    static constexpr const char* FreeCar = "FreeCar";
    static constexpr const char* LevelUp = "LevelUp";
    static constexpr const char* ShopFreeCar = "VehicleStore";
    static constexpr const char* OfflineReward = "OfflineReward";
    static constexpr const char* LuckyWheelFreeDraw = "TurntableReward";
};

}  // namespace game
