#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/geometry/MeshData.h"
#include "engine/geometry/ProceduralMesh.h"

namespace engine {

// A mesh described by parameters, as prefabs write it, so the renderer and the collider build
// the same triangles from one description. One part, or several merged into one mesh:
//   {"shape": "Box", "size": [2, 1, 4]}
//   {"shape": "RoundedBox", "size": [2, 1, 4], "radius": 0.2, "segments": 3}
//   {"shape": "Cylinder", "radius": 0.35, "width": 0.3, "segments": 16, "axis": "x"}
//   {"shape": "Strip", "orientation": "Horizontal", "path": "Arc", "radius": 30, "angle": 15,
//    "bend": "Horizontal", "width": 8, "uvLength": 8}
//   {"shape": "Loft", "stations": [[z, bottom, top, width], ...], "topWidth": 0.8,
//    "bottomWidth": 0.9, "belt": 0.4, "topColor": [...], "lowerColor": [...]}
//   {"parts": [{...}, {"shape": "Strip", "orientation": "Vertical", "offset": 4, "height": 1}]}
// Every part may carry "position", "rotation" (Euler degrees, Z then X then Y) and "color".
struct MeshPart {
    enum class Shape { Box, RoundedBox, Cylinder, Strip, Loft };

    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};  // Box, RoundedBox
    float radius = 0.5f;   // RoundedBox edge radius, Cylinder radius
    float width = 1.0f;    // Cylinder
    int segments = 16;     // RoundedBox and Cylinder subdivisions
    int axis = 0;          // Cylinder axis
    StripShape strip;
    LoftShape loft;
    glm::vec4 color{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};

    MeshData Build() const;  // already moved by position and rotation
};

struct MeshDescription {
    std::vector<MeshPart> parts;

    MeshData Build() const;
    CollisionMesh BuildCollision() const { return Build().ToCollisionMesh(); }

    // Throws std::runtime_error with a short reason for unknown shapes and bad values.
    static MeshDescription FromJson(const nlohmann::json& json);
};

}  // namespace engine
