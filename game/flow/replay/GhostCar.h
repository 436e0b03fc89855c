#pragma once

#include <vector>

#include "game/flow/replay/RaceReplay.h"

namespace engine {
class Node;
}

namespace game {

class RoadEntity;

// The player's best race on this road style, drawn as a see-through copy of the player's car.
// Roads are built anew for every race, so the ghost follows its recorded share of the race road
// and its offset from the centre line: it crosses this race's line exactly when the best race
// crossed its own. It has no colliders and takes no random numbers, so it never changes the race.
class GhostCar {
public:
    static constexpr float kAlpha = 0.38f;

    // Copies the look of `model` (the player's loaded car model) under `parent`.
    GhostCar(RaceReplay best, engine::Node& parent, const engine::Node& model);
    ~GhostCar();
    GhostCar(const GhostCar&) = delete;
    GhostCar& operator=(const GhostCar&) = delete;

    // Puts the ghost where the best race was `raceSeconds` after its start, on `raceRoads`;
    // hidden once that race has finished.
    void Update(float raceSeconds, const std::vector<RoadEntity*>& raceRoads);
    bool Shown() const;
    engine::Node& Root() { return *root; }

private:
    RaceReplay best;
    engine::Node* parent;
    engine::Node* root;
};

}  // namespace game
