/*
 * A road piece's description is turned into child nodes of its root: entrance, exit and curve
 * centre markers, a surface with its collider, the scenery and, where wanted, a finish line.
 * Meshes are built in the piece's own space, with the entrance at the root's origin looking along
 * +z, so the entrance node needs no placing. Pieces with the same description key share their
 * meshes through a cache of weak pointers, and all pieces share one material. Only the surface and
 * the finish line get colliders; kerbs, ground and props are purely visual.
 */
#include "game/race/road/RoadPieceBuilder.h"

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/geometry/ProceduralMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadPart.h"
#include "game/runtime/assets/GameLayer.h"

namespace game {
namespace {

using engine::MeshData;
using engine::ProceduralMesh;
using engine::StripShape;

// Fine enough that the drawn chords stay within a few centimetres of the true arc.
constexpr float kSegmentAngle = 2.5f;

// These strong references keep the meshes alive between the cache lookup and their attachment to
// the nodes.
struct SharedPieceMeshes {
    std::shared_ptr<engine::Mesh> surface;
    std::shared_ptr<const engine::CollisionMesh> collision;
    std::shared_ptr<engine::Mesh> roadside;
    std::shared_ptr<engine::Mesh> finish;
};

std::shared_ptr<engine::Material> SharedMaterial() {
    // A weak pointer lets the material go with its last user; the next piece then makes a new one.
    static std::weak_ptr<engine::Material> cache;
    if (auto m = cache.lock()) return m;
    auto m = engine::Material::Create();
    m->specular = 0;  // matte: a sheen on the road costs every road pixel and barely shows
    cache = m;
    return m;
}

StripShape Band(const RoadPieceDescription& d, float width, float offset, float elevation,
                const glm::vec4& color) {
    StripShape s;
    // Road and ground follow the same path with the same segment angle, so their edges bend at the
    // same places and no gaps open between them in a curve.
    s.path = d.path;
    s.width = width;
    s.offset = offset;
    s.elevation = elevation;
    s.segmentAngle = kSegmentAngle;
    s.uvLength = 8;
    s.color = color;
    return s;
}

// Alternating kerb blocks along one edge, a few centimetres above the surface.
void AddKerb(MeshData& mesh, const RoadPieceDescription& d, float side) {
    const float length = d.path.Length();
    // Rounding to whole blocks of about 2 units makes them fill the edge exactly: a length of 20.6
    // gives 10 blocks of 2.06. The minimum of 1 keeps a very short piece from dividing by zero.
    const int blocks = std::max(1, static_cast<int>(std::round(length / 2.0f)));
    const float step = length / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i) {
        const engine::StripPath::Frame f = d.path.At((static_cast<float>(i) + 0.5f) * step);
        const glm::vec4 color = i % 2 == 0 ? d.look.edgeColor : d.look.edgeAltColor;
        MeshData block = ProceduralMesh::Box({0.6f, 0.12f, step}, color);
        // The block is 0.6 wide, so a centre 0.3 beyond the edge puts its inner side on the road's
        // edge. Raising it by half its height of 0.12 rests it on the surface.
        const glm::vec3 at = f.position + f.Right() * (side * (d.width * 0.5f + 0.3f)) + f.Up() * 0.06f;
        mesh.Append(block, glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(f.rotation));
    }
}

void AddLaneDashes(MeshData& mesh, const RoadPieceDescription& d) {
    const float length = d.path.Length();
    // Each dash fills half of its step, with a quarter step free at both ends, so the pattern runs
    // on evenly into the next piece. A length of 20 gives 3 steps of 6.67 with dashes of 3.33;
    // below 12 there is one dash.
    const int dashes = std::max(1, static_cast<int>(std::floor(length / 6.0f)));
    const float step = length / static_cast<float>(dashes);
    for (int i = 0; i < dashes; ++i) {
        const engine::StripPath::Frame f = d.path.At((static_cast<float>(i) + 0.5f) * step);
        MeshData dash = ProceduralMesh::Box({0.25f, 0.02f, step * 0.5f}, d.look.laneColor);
        // Lifted by its full thickness, the dash clears the surface by 0.01, which avoids flicker
        // between faces at equal depth.
        const glm::vec3 at = f.position + f.Up() * 0.02f;
        mesh.Append(dash, glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(f.rotation));
    }
}

// Parts are stacked upwards from the foot of the prop at the given matrix, and each measure scales
// with size, so the proportions stay the same.
void AddProp(MeshData& mesh, const RoadStyleLook& look, const glm::mat4& at, float size) {
    switch (look.props) {
        case RoadStyleLook::Props::None:
            return;
        case RoadStyleLook::Props::Trees:
            mesh.Append(ProceduralMesh::Cylinder(0.25f * size, 1.6f * size, 8, 1, look.propTrunkColor),
                        glm::translate(at, {0, 0.8f * size, 0}));
            // The crown is centred at 2.6 and 2.2 high, so it starts at 1.5 and hides the top of
            // the trunk, which ends at 1.6.
            mesh.Append(ProceduralMesh::RoundedBox(glm::vec3(2.2f * size), 0.8f * size, 2, look.propColor),
                        glm::translate(at, {0, 2.6f * size, 0}));
            return;
        case RoadStyleLook::Props::Cacti:
            mesh.Append(ProceduralMesh::Cylinder(0.35f * size, 3.0f * size, 8, 1, look.propColor),
                        glm::translate(at, {0, 1.5f * size, 0}));
            mesh.Append(ProceduralMesh::Cylinder(0.22f * size, 1.2f * size, 8, 0, look.propColor),
                        glm::translate(at, {0.7f * size, 1.6f * size, 0}));
            mesh.Append(ProceduralMesh::Cylinder(0.22f * size, 1.0f * size, 8, 1, look.propColor),
                        glm::translate(at, {1.2f * size, 2.1f * size, 0}));
            return;
        case RoadStyleLook::Props::Pines:
            mesh.Append(ProceduralMesh::Cylinder(0.22f * size, 1.2f * size, 8, 1, look.propTrunkColor),
                        glm::translate(at, {0, 0.6f * size, 0}));
            for (int tier = 0; tier < 3; ++tier) {
                // The tiers are 2.4, 1.8 and 1.2 wide. They are 0.9 high but only 0.8 apart, so
                // each overlaps the one below by 0.1 and no gap shows; the top one takes the
                // alternate edge colour.
                const float w = (2.4f - 0.6f * static_cast<float>(tier)) * size;
                mesh.Append(
                    ProceduralMesh::Box({w, 0.9f * size, w}, tier == 2 ? look.edgeAltColor : look.propColor),
                    glm::translate(at, {0, (1.5f + 0.8f * static_cast<float>(tier)) * size, 0}) *
                        glm::mat4_cast(glm::angleAxis(glm::radians(45.0f * static_cast<float>(tier)),
                                                      glm::vec3(0, 1, 0))));
            }
            return;
    }
}

MeshData BuildRoadside(const RoadPieceDescription& d) {
    MeshData mesh;
    // Ground on both sides, a little below the road so the kerbs stand out.
    const float ground = 40;
    // The strip's centre lies half its own width beyond the road's edge, so the two edges meet:
    // beside a road 10 wide it is centred at 25 and covers 5 to 45.
    mesh.Append(
        ProceduralMesh::Strip(Band(d, ground, d.width * 0.5f + ground * 0.5f, -0.15f, d.look.groundColor)));
    mesh.Append(
        ProceduralMesh::Strip(Band(d, ground, -d.width * 0.5f - ground * 0.5f, -0.15f, d.look.groundColor)));
    AddKerb(mesh, d, 1);
    AddKerb(mesh, d, -1);
    AddLaneDashes(mesh, d);
    if (d.look.props != RoadStyleLook::Props::None) {
        const float length = d.path.Length();
        const int count = std::max(1, static_cast<int>(std::floor(length / d.look.propSpacing)));
        for (int i = 0; i < count; ++i) {
            // Props stand in the middle of equal shares of the length, which keeps them off the
            // joints between pieces. A length of 50 with a spacing of 12 gives 4 props per side,
            // at 6.25, 18.75, 31.25 and 43.75.
            const float along = (static_cast<float>(i) + 0.5f) * length / static_cast<float>(count);
            const engine::StripPath::Frame f = d.path.At(along);
            for (float side : {-1.0f, 1.0f}) {
                // A fixed pattern per piece keeps the roadside varied and the same every race.
                const float spread = static_cast<float>((i * 7 + (side > 0 ? 3 : 0)) % 5);
                // The spread runs from 0 to 4, so props stand 4 to 10 beyond the road's edge. For
                // i = 1 the right side gets (7 + 3) % 5 = 0 and the left 7 % 5 = 2, which is 4 and
                // 7 beyond it.
                const float offset = d.width * 0.5f + 4 + spread * 1.5f;
                const float size = 0.8f + 0.1f * static_cast<float>((i * 3 + (side > 0 ? 1 : 0)) % 4);
                // The drop of 0.15 matches the height of the ground strips, so props stand on the
                // ground and do not float.
                const glm::vec3 at = f.position + f.Right() * (side * offset) - f.Up() * 0.15f;
                AddProp(mesh, d.look, glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(f.rotation), size);
            }
        }
    }
    return mesh;
}

MeshData BuildFinish(const RoadPieceDescription& d) {
    MeshData mesh;
    const engine::StripPath::Frame f = d.path.At(d.finishLineAt);
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), f.position) * glm::mat4_cast(f.rotation);
    // A chequered band across the road, two posts and a banner over it.
    const int squares = 10;
    const float size = d.width / static_cast<float>(squares);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < squares; ++i) {
            const glm::vec4 color = (i + row) % 2 == 0 ? glm::vec4(0.05f, 0.05f, 0.05f, 1) : glm::vec4(1);
            // The two rows lie on either side of the line's position. On a road 10 wide the
            // squares are 1 wide, with centres from -4.5 to 4.5 across and at -0.5 and 0.5 along.
            // At a height of 0.03 they cover the lane dashes.
            const glm::vec3 p(-d.width * 0.5f + size * (static_cast<float>(i) + 0.5f), 0.03f,
                              size * (static_cast<float>(row) - 0.5f));
            mesh.Append(ProceduralMesh::Box({size, 0.02f, size}, color), glm::translate(at, p));
        }
    const float postX = d.width * 0.5f + 0.8f;
    for (float side : {-1.0f, 1.0f})
        mesh.Append(ProceduralMesh::Box({0.4f, 6, 0.4f}, d.look.edgeAltColor),
                    glm::translate(at, {side * postX, 3, 0}));
    // The banner reaches the outer faces of both posts: on a road 10 wide they stand at 5.8 either
    // side, and 11.6 + 0.4 spans both.
    mesh.Append(ProceduralMesh::Box({postX * 2 + 0.4f, 1.2f, 0.3f}, d.look.edgeColor),
                glm::translate(at, {0, 6, 0}));
    return mesh;
}

SharedPieceMeshes MeshesFor(const RoadPieceDescription& d) {
    struct Cached {
        std::weak_ptr<engine::Mesh> surface;
        std::weak_ptr<const engine::CollisionMesh> collision;
        std::weak_ptr<engine::Mesh> roadside;
        std::weak_ptr<engine::Mesh> finish;
    };
    static std::unordered_map<std::string, Cached> cache;
    // The key has to tell apart all that the mesh builders read, such as path, width, look and
    // finish line position, or two different pieces would share one mesh.
    Cached& c = cache[d.Key()];
    SharedPieceMeshes out{c.surface.lock(), c.collision.lock(), c.roadside.lock(), c.finish.lock()};
    // Both come from the same strip, so if either has expired both are built again and the drawn
    // road matches the one that rays hit.
    if (!out.surface || !out.collision) {
        MeshData surface = ProceduralMesh::Strip(Band(d, d.width, 0, 0, d.look.surfaceColor));
        // The collision mesh must be taken first, since the next line moves the surface data away.
        out.collision = std::make_shared<const engine::CollisionMesh>(surface.ToCollisionMesh());
        out.surface = engine::Mesh::Create(std::move(surface));
        c.surface = out.surface;
        c.collision = out.collision;
    }
    if (!out.roadside) {
        out.roadside = engine::Mesh::Create(BuildRoadside(d));
        c.roadside = out.roadside;
    }
    // A negative position means no finish line, and the mesh then stays null.
    if (d.finishLineAt >= 0 && !out.finish) {
        out.finish = engine::Mesh::Create(BuildFinish(d));
        c.finish = out.finish;
    }
    return out;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    return RaceMath::LookRotation(forward, up);
}

}  // namespace

RoadPieceBuilder::Nodes RoadPieceBuilder::Build(engine::Node& root, const RoadPieceDescription& d,
                                                RoadEntity* owner) {
    Nodes nodes;
    const SharedPieceMeshes meshes = MeshesFor(d);
    auto material = SharedMaterial();

    nodes.entrance = &root.CreateChild("Entrance");
    nodes.exit = &root.CreateChild("Exit");
    const engine::StripPath::Frame end = d.path.End();
    nodes.exit->SetLocalPosition(end.position);
    nodes.exit->SetLocalRotation(end.rotation);
    if (d.IsCurve()) {
        nodes.curveCenter = &root.CreateChild("CurveCenter");
        const glm::vec3 center = d.path.ArcCenter();
        nodes.curveCenter->SetLocalPosition(center);
        // The normal n = cross(centre to road, forward), so cross(n, centre to road) runs along the road.
        const glm::vec3 toRoad = glm::normalize(-center);
        // For a right bend with its centre at (20, 0, 0), the direction to the road is -x and the
        // normal +y; cross(+y, -x) is then +z, the entrance's forward. The centre must not be the
        // origin, as its direction could not be normalized.
        const glm::vec3 normal = glm::cross(toRoad, glm::vec3(0, 0, 1));
        // The node's forward axis carries the normal, which is where the curve entity reads it.
        nodes.curveCenter->SetLocalRotation(LookRotation(normal, toRoad));
    }

    nodes.surface = &root.CreateChild("Surface");
    // The road detector casts only against this layer, so without it cars would find no road here.
    nodes.surface->SetLayer(GameLayer::Road);
    nodes.surface->Attach<engine::MeshRenderer>(meshes.surface, material);
    nodes.surface->Attach<engine::MeshCollider>(*nodes.surface, meshes.collision);
    // The detector looks for this mark on the node it hits, so it must sit on the same node as the
    // collider.
    nodes.surface->Attach<RoadPart>(owner);

    engine::Node& roadside = root.CreateChild("Roadside");
    roadside.Attach<engine::MeshRenderer>(meshes.roadside, material);

    if (d.finishLineAt >= 0) {
        engine::Node& banner = root.CreateChild("FinishBanner");
        banner.Attach<engine::MeshRenderer>(meshes.finish, material);
        nodes.finishLine = &root.CreateChild("FinishLine");
        const engine::StripPath::Frame f = d.path.At(d.finishLineAt);
        nodes.finishLine->SetLocalPosition(f.position +
                                           f.Up() * 1.5f);  // reaches below the surface: rays run along it
        nodes.finishLine->SetLocalRotation(f.rotation);
        nodes.finishLine->SetLayer(GameLayer::FinishLine);
        // The box is 2 wider than the road, so a car at the very edge still meets it. It has its
        // own node and layer, so the detector's road rays pass it by.
        auto& box =
            nodes.finishLine->Attach<engine::BoxCollider>(*nodes.finishLine, glm::vec3(d.width + 2, 4, 0.5f));
        box.SetIsTrigger(true);
    }
    return nodes;
}

}  // namespace game
