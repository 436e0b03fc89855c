#pragma once

#include "engine/scene/Node.h"

namespace game {

class RoadEntity;

// Marks a road surface collider: a ray that hits it finds its piece here.
struct RoadPart final : engine::Node::Attachment {
    explicit RoadPart(RoadEntity* owner = nullptr) : owner(owner) {}
    RoadEntity* owner = nullptr;
};

}  // namespace game
