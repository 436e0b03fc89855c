#pragma once

namespace game {

// Events between the components of one entity, consecutive from 1.
struct EntityComponentInnerEventId {
    static constexpr int OnCollide = 1;
    static constexpr int OnDetectedBooster = 2;
    static constexpr int OnJumpLanding = 3;
    static constexpr int Count = 3;
};

}  // namespace game
