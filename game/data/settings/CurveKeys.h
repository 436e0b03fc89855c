#pragma once

#include <vector>

namespace game {

// A keyframed curve (time -> value) as authored in a setting asset: keys with Hermite tangents.
// Held as plain keys so a record can be loaded before the tween module's curve type exists.
struct CurveKeys {
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    std::vector<Key> keys;  // ascending time

    bool Empty() const { return keys.empty(); }
    // Value at time t; before the first key or after the last the end values hold. An empty curve
    // gives 0.
    float Evaluate(float t) const;
};

}  // namespace game
