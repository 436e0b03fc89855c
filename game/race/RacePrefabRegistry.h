#pragma once

namespace game {

// Registers the logic classes of the race's entity prefabs (road pieces, boosters, cars, coins,
// car models) and the engine's physics and render prefab components they use. Safe to call
// more than once; the race's load systems call it when they are made.
class RacePrefabRegistry {
public:
    static void RegisterAll();
};

}  // namespace game
