#pragma once

#include <string>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/geometry/StripPath.h"

namespace game {

// The look of one road style: every piece of the style builds with the same colours and props.
struct RoadStyleLook {
    enum class Props { None, Trees, Cacti, Pines };

    glm::vec4 surfaceColor{0.32f, 0.33f, 0.36f, 1};
    glm::vec4 laneColor{0.95f, 0.95f, 0.9f, 1};
    glm::vec4 edgeColor{0.9f, 0.2f, 0.2f, 1};
    glm::vec4 edgeAltColor{0.95f, 0.95f, 0.95f, 1};
    glm::vec4 groundColor{0.45f, 0.7f, 0.35f, 1};
    glm::vec4 propColor{0.2f, 0.55f, 0.25f, 1};
    glm::vec4 propTrunkColor{0.45f, 0.3f, 0.2f, 1};
    Props props = Props::Trees;
    float propSpacing = 12;
};

// One road piece as its prefab describes it: the centre line (a line or an arc), the width and
// the look. The drawn surface, the road colliders and the piece's frame all come from here.
struct RoadPieceDescription {
    engine::StripPath path = engine::StripPath::Line(40);
    float width = 10;
    // Distance of the finish line from the entrance; negative: the piece has none.
    float finishLineAt = -1;
    RoadStyleLook look;

    bool IsCurve() const { return path.kind == engine::StripPath::Kind::Arc; }
    // A text that is equal for equal descriptions, so instances share meshes.
    std::string Key() const;

    // {"length": 40} or {"radius": 40, "angle": -30, "bend": "Horizontal"}, plus "width",
    // "finishLineAt" and a "look" object. Throws std::runtime_error naming the bad key.
    static RoadPieceDescription FromJson(const nlohmann::json& fields);
};

}  // namespace game
