/*
 * Blends between the two keys around t. Keys must be in ascending time; a t outside their range
 * takes the colour of the nearest end.
 */
#include "engine/render/ColorGradient.h"

#include <glm/common.hpp>

namespace engine {

glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // Keys at 0.25 and 0.75 with t = 0.375 give a weight of 0.125 / 0.5 = 0.25.
            return span <= 0 ? b.color : glm::mix(a.color, b.color, (t - a.time) / span);
        }
    }
    return keys.back().color;
}

}  // namespace engine
