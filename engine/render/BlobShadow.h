#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Node.h"

namespace engine {

// A soft dark ellipse on the ground under its node (turned with the node's heading): the
// cheap shadow of a car.
struct BlobShadow final : Node::Attachment {
    glm::vec2 size{2.2f, 4.4f};  // across (x) and along (z), metres
    float opacity = 0.45f;
    float groundOffset = 0.03f;  // above the node's origin, against z-fighting with the road
    bool enabled = true;
};

}  // namespace engine
