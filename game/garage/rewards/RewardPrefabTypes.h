#pragma once

namespace game {

// Registers the prefab types of the reward windows and their parts (the parachute, the lucky
// wheel and its lamps, the free-diamond panel) and the services' ones. Safe to call more than once.
void RegisterRewardPrefabTypes();

}  // namespace game
