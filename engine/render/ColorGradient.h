#pragma once

#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// Colour keys over a normalised time 0..1, blended linearly; empty is white.
struct ColorGradient {
    struct Key {
        float time;
        glm::vec4 color;
    };
    std::vector<Key> keys;

    ColorGradient() = default;
    ColorGradient(std::initializer_list<Key> k) : keys(k) {}
    glm::vec4 Evaluate(float t) const;
};

}  // namespace engine
