#pragma once

#include <array>
#include <cstdint>

namespace engine {
class Random;
}

namespace game {

// The race's own generator. A race procedure begins it as it enters, seeded from the game's
// generator (or from a recorded state), and every rule of the race draws from it: the road, the
// boosters, the computer cars, the breaking. So what the garage, its windows, the effects and the
// sounds draw meanwhile, and how many frames the load takes, never shift what the race draws.
// Outside a race it is the game's generator.
class RaceRandom {
public:
    static engine::Random& Get();
    static bool Running();
    // As a race procedure enters: seeded from the game's generator, or from the state handed to
    // PlayNext.
    static void Begin();
    static void End();
    // The state the current (or last) race began with.
    static std::array<uint32_t, 4> StartState();
    // The next race begins from this state (a replay); Cancel forgets it.
    static void PlayNext(const std::array<uint32_t, 4>& state);
    static void CancelPlay();
};

}  // namespace game
