/*
 * Holds mesh colliders to the geometry they are made from. The first test meshes a strip a second
 * time and casts a ray at each triangle of that copy, so the collider built by AddRoad is compared
 * with what would be drawn. The second puts one shared mesh on two nodes and swaps meshes on a
 * live collider, and the third feeds in a broken index. Results are read through ray casts on the
 * fixture's world, so node pose and scale take part in the check.
 */
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

using namespace engine;
using namespace test_layers;

using MeshColliderTest = PhysicsFixture;

// The surface drawn must be the surface hit: a ray onto the middle of every drawn triangle
// meets the collider exactly there, facing the same way, wherever the piece is placed.
TEST_F(MeshColliderTest, ArcStripCollisionMatchesItsRenderTriangles) {
    struct Case {
        const char* name;
        StripPath path;
        glm::vec3 position;
        glm::vec3 euler;
    };
    const Case cases[] = {
        {"right turn", StripPath::Arc(30, 45), {0, 0, 0}, {0, 0, 0}},
        {"left turn, placed and turned", StripPath::Arc(25, -60), {40, 2, -10}, {0, 135, 0}},
        {"crest", StripPath::Arc(80, 15, StripPath::Bend::Vertical), {-30, 5, 60}, {0, -20, 0}},
        {"dip", StripPath::Arc(80, -15, StripPath::Bend::Vertical), {0, -4, 200}, {5, 0, 0}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StripShape strip;
        strip.path = c.path;
        strip.width = 8;
        strip.crossSegments = 2;
        const MeshData drawn = ProceduralMesh::Strip(strip);
        Node& piece = AddRoad("piece " + std::to_string(index++), strip, c.position);
        piece.SetLocalEulerAngles(c.euler);
        Node* surface = piece.Find("Surface");
        // The loop below visits drawn triangles only, so surplus triangles in the collider would
        // go unnoticed without this count.
        ASSERT_EQ(surface->Get<MeshCollider>()->Mesh()->TriangleCount(), drawn.TriangleCount());

        for (size_t t = 0; t < drawn.indices.size(); t += 3) {
            const glm::vec3 a = piece.TransformPoint(drawn.positions[drawn.indices[t]]);
            const glm::vec3 b = piece.TransformPoint(drawn.positions[drawn.indices[t + 1]]);
            const glm::vec3 d = piece.TransformPoint(drawn.positions[drawn.indices[t + 2]]);
            const glm::vec3 middle = (a + b + d) / 3.0f;
            // The expected facing comes from the winding of the placed triangle, so no case has to
            // spell out a normal. The ray starts 3 units out on that side and may run 10, so it
            // should meet the middle at distance 3.
            const glm::vec3 up = glm::normalize(glm::cross(b - a, d - a));
            RaycastHit hit;
            ASSERT_TRUE(physics.Raycast(middle + up * 3.0f, -up, 10, LayerBit(Road), hit))
                << "triangle " << t / 3;
            EXPECT_EQ(hit.node, surface);
            EXPECT_NEAR(glm::distance(hit.point, middle), 0, 2e-3f) << "triangle " << t / 3;
            EXPECT_NEAR(glm::dot(hit.normal, up), 1, 1e-4f) << "triangle " << t / 3;
        }
        // Past the edge of the band there is no road.
        const StripPath::Frame mid = c.path.At(c.path.Length() * 0.5f);
        // The band is 8 wide and ends 4 from its centre line, which leaves this point half a unit
        // outside.
        const glm::vec3 beside = piece.TransformPoint(mid.position + mid.Right() * 4.5f);
        const glm::vec3 up = piece.TransformDirection(mid.Up());
        RaycastHit hit;
        EXPECT_FALSE(physics.Raycast(beside + up * 3.0f, -up, 6, LayerBit(Road), hit));
        piece.SetActive(false);  // keep the cases apart
    }
}

TEST_F(MeshColliderTest, CollidersOfOneMeshShareItAndFollowScale) {
    StripShape strip;
    strip.path = StripPath::Line(10);
    strip.width = 4;
    auto mesh = std::make_shared<const CollisionMesh>(ProceduralMesh::Strip(strip).ToCollisionMesh());
    Node& a = root.CreateChild("a");
    Node& b = root.CreateChild("b");
    a.Attach<MeshCollider>(a, mesh);
    b.Attach<MeshCollider>(b, mesh);
    b.SetLocalPosition({0, 0, 20});
    b.SetLocalScale({3, 1, 1});  // 12 wide
    // Unscaled, the strip reaches x = 2; scaled by 3 it reaches x = 6. A ray at x = 5 therefore
    // hits b at z = 25 but misses a at z = 5, although both use the same mesh.
    EXPECT_EQ(RayDown({0, 5, 5}, kAllLayers), &a);
    EXPECT_EQ(RayDown({5, 5, 25}, kAllLayers), &b);
    EXPECT_EQ(RayDown({5, 5, 5}, kAllLayers), nullptr);

    // An empty mesh is allowed and finds nothing; swapping the mesh takes effect at once.
    auto& swapped = a.Get<MeshCollider>()[0];
    swapped.SetMesh(std::make_shared<const CollisionMesh>());
    EXPECT_EQ(RayDown({0, 5, 5}, kAllLayers), nullptr);
    swapped.SetMesh(mesh);
    EXPECT_EQ(RayDown({0, 5, 5}, kAllLayers), &a);
}

TEST_F(MeshColliderTest, RejectsIndicesOutsideItsVertices) {
    Node n("bad");
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow indices 0 to 2, so 3 is the first value out of range.
    mesh->indices = {0, 1, 3};
    EXPECT_THROW(n.Attach<MeshCollider>(n, mesh), std::invalid_argument);
    // A collider whose construction throws must not be left on the node.
    EXPECT_EQ(n.Get<MeshCollider>(), nullptr);
}
