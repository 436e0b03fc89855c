#pragma once

namespace game {

// Update order of components on one entity, ascending: the road lookup first, then the logical
// movement, then everything else; collision detection (Common + 1) last.
struct EntityComponentPriority {
    static constexpr int RoadDetector = 80;
    static constexpr int BindLifeTimeToRoad = 90;  // reserved with its id
    static constexpr int CarLogicMove = 95;
    static constexpr int Common = 100;
};

}  // namespace game
