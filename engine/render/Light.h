#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/Node.h"

namespace engine {

// The sun: shines along its node's +z. Also carries the scene's ambient light, a soft blend
// from ground colour (surfaces facing down) to sky colour (facing up).
struct Light final : Node::Attachment {
    glm::vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1;
    glm::vec4 ambientSky{0.62f, 0.70f, 0.82f, 1.0f};
    glm::vec4 ambientGround{0.36f, 0.34f, 0.32f, 1.0f};
    bool enabled = true;
};

}  // namespace engine
