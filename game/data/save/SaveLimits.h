#pragma once

#include <algorithm>
#include <cmath>

namespace game {

// The sound range of the save's counters and times. A count far beyond any real play is still far
// below where arithmetic on it (a level + 1, a price step × count) could overflow, so an edited
// value can never turn into a crash.
struct SaveLimits {
    static constexpr int kMaxCount = 1'000'000'000;
    // Unix seconds: the year 5138. Beyond it an offline time would not fit the whole-second maths.
    static constexpr double kMaxUnixTime = 1e11;

    static constexpr int ClampCount(int value, int min = 0) { return std::clamp(value, min, kMaxCount); }
    // One more, stopping at the top instead of wrapping round.
    static constexpr int Increment(int value) { return value >= kMaxCount ? kMaxCount : value + 1; }
    static double ClampTime(double value, double min) {
        return std::isfinite(value) ? std::clamp(value, min, kMaxUnixTime) : min;
    }
};

}  // namespace game
