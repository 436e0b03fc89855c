#pragma once

#include "game/race/road/RoadPieceDescription.h"

namespace engine {
class Node;
}

namespace game {

class RoadEntity;

// Builds a road piece's nodes under its root from its description: entrance and exit (and the
// circle's centre of a curve), the road surface drawn and collided from the same triangles on
// the Road layer, the roadside, and the finish line. Instances of one description share their
// meshes and collision trees.
class RoadPieceBuilder {
public:
    struct Nodes {
        engine::Node* entrance = nullptr;
        engine::Node* exit = nullptr;
        engine::Node* curveCenter = nullptr;
        engine::Node* surface = nullptr;
        engine::Node* finishLine = nullptr;
    };

    static Nodes Build(engine::Node& root, const RoadPieceDescription& description, RoadEntity* owner);
};

}  // namespace game
