#pragma once

namespace game {

// Registers the prefab types of the reward windows and their parts (the parachute, the lucky
// wheel, the ad-button updater). Safe to call more than once.
void RegisterRewardPrefabTypes();

}  // namespace game
