/*
 * Produces a repeatable stream of random numbers from four 32-bit words of state. SetSeed or
 * SetState sets the words, NextUInt returns one number and moves them on, and the other draws are
 * built on it. Adding, dropping or reordering a draw therefore changes every later result for the
 * same seed.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

// k must be 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x through the reference, so the two calls in SetSeed give different words.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::SetSeed(uint64_t seed) {
    uint64_t a = SplitMix64(seed);
    uint64_t b = SplitMix64(seed);
    state[0] = static_cast<uint32_t>(a);
    state[1] = static_cast<uint32_t>(a >> 32);
    state[2] = static_cast<uint32_t>(b);
    state[3] = static_cast<uint32_t>(b >> 32);
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

void Random::SetState(const std::array<uint32_t, 4>& s) {
    for (int i = 0; i < 4; ++i) state[i] = s[static_cast<size_t>(i)];
    // An all-zero state would stay zero for ever.
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(state[1] * 5, 7) * 9;
    // Saved before state[1] changes; the steps below use words already updated, so their order
    // matters.
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so both ends are reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

// Scales the draw by the span and keeps the top half: for 3 to 7 the span is 4, and a draw of 2^31
// gives 2, so 5. An empty range uses up no draw.
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

int Random::RangeInclusive(int min, int max) {
    if (max <= min) return min;
    // 64 bits hold even the full int range, whose span is 2^32.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

glm::vec2 Random::InsideUnitCircle() {
    const float angle = Value() * 6.28318530718f;
    // The square root evens out the density: a quarter of the disc's area lies within radius 0.5,
    // and so does a quarter of the draws.
    const float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

glm::vec2 Random::OnUnitCircle() {
    const float angle = Value() * 6.28318530718f;
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace engine
