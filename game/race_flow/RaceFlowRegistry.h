#pragma once

namespace game {

// Registers the prefab component types of the race screens (forms and their elements) and the
// race presentation's entity logics. Safe to call more than once.
class RaceFlowRegistry {
public:
    static void RegisterAll();
};

}  // namespace game
