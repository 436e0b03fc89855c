#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// Seeded generator behind all randomness of the game, so a seed replays the same run.
// Own algorithm (xoshiro128**) so results do not depend on the standard library.
class Random {
public:
    explicit Random(uint64_t seed = 1) { SetSeed(seed); }

    void SetSeed(uint64_t seed);
    // The whole generator state, so a recorded race can restart the sequence where it began.
    std::array<uint32_t, 4> State() const { return {state[0], state[1], state[2], state[3]}; }
    void SetState(const std::array<uint32_t, 4>& s);
    uint32_t NextUInt();
    float Value();                         // uniform in [0, 1]
    float Range(float min, float max);     // uniform in [min, max]
    int Range(int min, int maxExclusive);  // uniform in [min, maxExclusive); min when empty
    int RangeInclusive(int min, int max);  // uniform in [min, max]
    glm::vec2 InsideUnitCircle();          // uniform inside the unit disc
    glm::vec2 OnUnitCircle();              // uniform on the unit circle

private:
    uint32_t state[4] = {};
};

}  // namespace engine
