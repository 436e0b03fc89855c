#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/geometry/MeshData.h"
#include "engine/geometry/StripPath.h"

namespace engine {

// A flat band that follows a StripPath: lying down (a road surface) or standing up (a wall,
// a fence). Across the band lies the path's right axis (lying) or up axis (standing).
struct StripShape {
    enum class Orientation { Horizontal, Vertical };

    StripPath path;
    Orientation orientation = Orientation::Horizontal;
    float width = 8.0f;      // Horizontal: across the path, centred on `offset`
    float height = 1.0f;     // Vertical: from `elevation` upwards
    float offset = 0.0f;     // to the right of the centre line (a wall stands there)
    float elevation = 0.0f;  // above the centre line
    // Faces up (horizontal) or right (vertical); flipped faces down or left.
    bool flipped = false;
    bool doubleSided = false;
    int segments = 0;  // along the path; 0 picks 1 for a line and one per `segmentAngle` on an arc
    float segmentAngle = 5.0f;
    int crossSegments = 1;
    float uvLength = 0.0f;  // metres per texture repeat along the path; 0 uses the band's cross size
    glm::vec4 color{1.0f};

    int SegmentCount() const;
};

// A solid swept along +z through cross-sections (car bodies, cabins, wings). Each station gives
// the section at one z: underside, top and the full width at the belt line, the widest point.
// The section is an octagon: the top narrows to `topWidth` and the underside to `bottomWidth`
// (shares of the belt width), with a shoulder facet between belt and top. Faces are flat-shaded.
// Colours: `lowerColor` below the belt, `color` above it, `topColor` on the top and shoulders
// where they lie flatter than 45 degrees (a roof), so a cabin is glass with a painted roof and
// a sloped windscreen. A station of zero width or height closes the solid to a point or edge.
struct LoftShape {
    struct Station {
        float z = 0;
        float bottom = 0;
        float top = 1;
        float width = 1;
    };
    std::vector<Station> stations;  // at least two, z not decreasing
    float topWidth = 0.8f;
    float bottomWidth = 0.9f;
    float belt = 0.4f;  // height of the widest point, share from bottom to top
    glm::vec4 color{1.0f};
    glm::vec4 topColor{1.0f};
    glm::vec4 lowerColor{1.0f};
};

// Meshes built from a few parameters, centred on the origin unless said otherwise. Every shape
// has unit normals, UVs in [0, 1] across its faces (along a strip v counts texture repeats) and
// outward-facing winding (see MeshData).
class ProceduralMesh {
public:
    static constexpr int kMaxSegments = 1024;

    static MeshData Box(const glm::vec3& size, const glm::vec4& color = glm::vec4(1.0f));
    // A box with edges and corners rounded by `radius` (clamped to half the smallest size),
    // each rounding made of `segments` steps.
    static MeshData RoundedBox(const glm::vec3& size, float radius, int segments = 3,
                               const glm::vec4& color = glm::vec4(1.0f));
    // A cylinder along `axis` (0 = x, as a wheel turns, 1 = y, 2 = z) with flat caps.
    static MeshData Cylinder(float radius, float width, int segments = 16, int axis = 0,
                             const glm::vec4& color = glm::vec4(1.0f));
    static MeshData Strip(const StripShape& strip);
    static MeshData Loft(const LoftShape& loft);
};

}  // namespace engine
