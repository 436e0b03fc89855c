/*
 * Checks the mesh generators by geometry instead of stored vertex lists. Generated meshes pass
 * through ExpectWellFormed, which tests their arrays, normals, UVs and winding, and are then
 * measured with SignedVolume or Area against values worked out by hand. Strips depend on
 * StripPath, so its frames are checked separately for position, direction and length. Other tests
 * cover mirrored appending, loft colours and the parameters that must be refused with
 * std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/geometry/ProceduralMesh.h"

using namespace engine;

namespace {

// Divergence theorem: the signed volume of a closed, outward-wound mesh.
float SignedVolume(const MeshData& m) {
    float v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        const glm::vec3& b = m.positions[m.indices[i + 1]];
        const glm::vec3& c = m.positions[m.indices[i + 2]];
        // Each triangle forms a tetrahedron with the origin, of signed volume a · ((b - a) × (c -
        // a)) / 6. The parts outside the solid cancel out, so the sum does not depend on where the
        // solid lies, and an inward winding turns it negative.
        v += glm::dot(a, glm::cross(b - a, c - a)) / 6.0f;
    }
    return v;
}

float RoundedBoxVolume(glm::vec3 size, float r) {
    const glm::vec3 in = size - glm::vec3(2 * r);
    // Adds up the inner box, a slab of thickness r on each of the six faces, twelve quarter
    // cylinders along the edges (three whole ones) and eight corner octants (one sphere). For size
    // 2 x 1 x 4 and r = 0.2 the inner box is 1.6 x 0.6 x 3.6 and the total about 7.77, against 8
    // for the sharp box.
    return in.x * in.y * in.z + 2 * r * (in.x * in.y + in.y * in.z + in.x * in.z) +
           glm::pi<float>() * r * r * (in.x + in.y + in.z) + 4.0f / 3 * glm::pi<float>() * r * r * r;
}

float Area(const MeshData& m) {
    float area = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3& a = m.positions[m.indices[i]];
        // The cross product's length is twice the triangle's area. Winding plays no part, so both
        // sides of a double-sided strip count.
        area += 0.5f *
                glm::length(glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a));
    }
    return area;
}

// What every mesh must hold: matching attribute arrays, indices in range, unit normals, UVs
// in range and triangles wound towards their vertex normals.
void ExpectWellFormed(const MeshData& m, const std::string& name, bool uvAcrossOnly = false) {
    SCOPED_TRACE(name);
    // Sizes and index range are asserted before the loops below read through them. A failed ASSERT
    // only returns from this helper; the calling test goes on.
    ASSERT_FALSE(m.Empty());
    ASSERT_EQ(m.normals.size(), m.VertexCount());
    ASSERT_EQ(m.uvs.size(), m.VertexCount());
    ASSERT_EQ(m.colors.size(), m.VertexCount());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.VertexCount());
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
        EXPECT_GE(m.uvs[i].x, -1e-5f);
        EXPECT_LE(m.uvs[i].x, 1 + 1e-5f);
        EXPECT_GE(m.uvs[i].y, -1e-5f);
        // On strips v counts texture repeats along the path and may go far beyond 1, so callers
        // testing strips switch this limit off.
        if (!uvAcrossOnly) {
            EXPECT_LE(m.uvs[i].y, 1 + 1e-5f);
        }
    }
    int facingWrongWay = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::length(face) < 1e-8f) continue;  // collapsed at a pole or a rounded corner
        // Only the sign of the dot product matters, so the three normals are summed without
        // averaging. The sum also copes with rounded surfaces, where no single vertex normal
        // equals the face's.
        const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, n) <= 0) ++facingWrongWay;
    }
    EXPECT_EQ(facingWrongWay, 0);
}

}  // namespace

TEST(ProceduralMeshTest, ClosedShapesAreWellFormedAndEncloseTheirVolume) {
    // The ratio below is the area of a regular 64-gon over that of its circle: 32 * sin(2 * pi /
    // 64) / pi, about 0.9984. The cylinder cases multiply their true volume by it.
    const float pi = glm::pi<float>();
    // The 64-gon cylinder is a little smaller than the true circle.
    const float polygon64 = 0.5f * 64 * std::sin(2 * pi / 64) / pi;
    struct Case {
        const char* name;
        std::function<MeshData()> build;
        float volume;
        glm::vec3 halfExtents;
    };
    const Case cases[] = {
        {"box",
         [] {
             return ProceduralMesh::Box({2, 1, 4});
         },
         8.0f,
         {1, 0.5f, 2}},
        {"rounded box",
         [] {
             return ProceduralMesh::RoundedBox({2, 1, 4}, 0.2f, 4);
         },
         RoundedBoxVolume({2, 1, 4}, 0.2f),
         {1, 0.5f, 2}},
        {"rounded box, radius clamped",
         [] {
             // A radius of 5 cannot fit in a unit cube and is cut to half the side, 0.5, which
             // leaves a sphere of volume 4/3 * pi * 0.125, about 0.52.
             return ProceduralMesh::RoundedBox({1, 1, 1}, 5.0f, 8);
         },
         4.0f / 3 * pi * 0.125f,
         {0.5f, 0.5f, 0.5f}},
        {"wheel",
         [] { return ProceduralMesh::Cylinder(0.5f, 0.3f, 64); },
         pi * 0.25f * 0.3f * polygon64,
         {0.15f, 0.5f, 0.5f}},
        {"cylinder on y",
         [] { return ProceduralMesh::Cylinder(0.5f, 2.0f, 64, 1); },
         pi * 0.25f * 2 * polygon64,
         {0.5f, 1, 0.5f}},
        {"cylinder on z",
         [] { return ProceduralMesh::Cylinder(1.0f, 1.0f, 64, 2); },
         pi * polygon64,
         {1, 1, 0.5f}},
    };
    for (const auto& c : cases) {
        const MeshData m = c.build();
        ExpectWellFormed(m, c.name);
        // The 2 percent allows for rounded corners made of flat facets, which enclose slightly
        // less than the true curve.
        EXPECT_NEAR(SignedVolume(m), c.volume, 0.02f * c.volume + 1e-5f) << c.name;
        for (const auto& p : m.positions) {
            for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(p[a]), c.halfExtents[a] + 1e-4f) << c.name;
        }
        // Closed convex shapes around the origin: every normal leans away from the centre.
        for (size_t i = 0; i < m.VertexCount(); ++i) {
            // A vertex at the origin has no direction away from the centre, so the test would mean
            // nothing there.
            if (glm::length(m.positions[i]) > 1e-4f) {
                EXPECT_GT(glm::dot(m.normals[i], m.positions[i]), 0) << c.name;
            }
        }
    }
}

TEST(ProceduralMeshTest, BadParametersAreRejected) {
    EXPECT_THROW(ProceduralMesh::Box({-1, 1, 1}), std::invalid_argument);
    // Two segments enclose no area; a cylinder needs at least three.
    EXPECT_THROW(ProceduralMesh::Cylinder(0.5f, 1, 2), std::invalid_argument);
    EXPECT_THROW(ProceduralMesh::Cylinder(0.0f, 1, 8), std::invalid_argument);
    // The axis is a component index, so 2 is the last valid value.
    EXPECT_THROW(ProceduralMesh::Cylinder(0.5f, 1, 8, 3), std::invalid_argument);
    EXPECT_THROW(ProceduralMesh::Cylinder(0.5f, 1, ProceduralMesh::kMaxSegments + 1), std::invalid_argument);
    EXPECT_THROW(ProceduralMesh::RoundedBox({1, 1, 1}, 0.2f, 0), std::invalid_argument);
    StripShape arc;
    // Making an arc of radius 0 is allowed to succeed; it is Strip that must refuse it.
    arc.path = StripPath::Arc(0.0f, 30.0f);
    EXPECT_THROW(ProceduralMesh::Strip(arc), std::invalid_argument);
}

TEST(ProceduralMeshTest, RoundedBoxWithoutRadiusIsABox) {
    const MeshData rounded = ProceduralMesh::RoundedBox({1, 2, 3}, 0.0f);
    const MeshData box = ProceduralMesh::Box({1, 2, 3});
    // Compared exactly: a radius of 0 must give the plain box's vertices in the same order, not a
    // rounded box with collapsed corners.
    EXPECT_EQ(rounded.positions, box.positions);
    EXPECT_EQ(rounded.indices, box.indices);
}

TEST(StripPathTest, ArcsEndWhereTheirTurnSays) {
    const float r = 20.0f;
    struct Case {
        const char* name;
        StripPath path;
        glm::vec3 endPosition;
        glm::vec3 endForward;
        glm::vec3 endUp;
    };
    // Paths start at the origin, run along +z and have +y up. A positive angle turns right,
    // towards +x, or downwards when the bend is vertical. So a right turn of 90 degrees and radius
    // 20 circles (20, 0, 0) and ends at (20, 0, 20) heading along +x, while a fall ends with its
    // up vector pointing along +z.
    const Case cases[] = {
        {"line", StripPath::Line(12), {0, 0, 12}, {0, 0, 1}, {0, 1, 0}},
        {"right turn", StripPath::Arc(r, 90), {r, 0, r}, {1, 0, 0}, {0, 1, 0}},
        {"left turn", StripPath::Arc(r, -90), {-r, 0, r}, {-1, 0, 0}, {0, 1, 0}},
        {"fall", StripPath::Arc(r, 90, StripPath::Bend::Vertical), {0, -r, r}, {0, -1, 0}, {0, 0, 1}},
        {"climb", StripPath::Arc(r, -90, StripPath::Bend::Vertical), {0, r, r}, {0, 1, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StripPath::Frame end = c.path.End();
        EXPECT_NEAR(glm::distance(end.position, c.endPosition), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(end.Forward(), c.endForward), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(end.Up(), c.endUp), 0, 1e-4f);
        // The frame's forward is the direction the centre line actually runs.
        const float len = c.path.Length();
        // Sampling stops at 0.8 of the length to leave room for the step of 0.01 ahead.
        for (float d : {0.0f, 0.3f * len, 0.8f * len}) {
            // Over 0.01 units on a radius of 20 the chord strays from the tangent by only 0.00025
            // radians, well inside the tolerance.
            const glm::vec3 step = c.path.At(d + 0.01f).position - c.path.At(d).position;
            EXPECT_NEAR(glm::distance(glm::normalize(step), c.path.At(d).Forward()), 0, 1e-3f) << d;
        }
        if (c.path.kind == StripPath::Kind::Arc) {
            for (float d : {0.0f, 0.5f * len, len}) {
                EXPECT_NEAR(glm::distance(c.path.At(d).position, c.path.ArcCenter()), r, 1e-3f);
            }
        }
    }
    EXPECT_NEAR(StripPath::Arc(r, 90).Length(), r * glm::half_pi<float>(), 1e-4f);
    // A distance beyond the end is held at the end, so 99 on a line of 5 gives z = 5.
    EXPECT_EQ(StripPath::Line(5).At(99).position, glm::vec3(0, 0, 5));
}

TEST(ProceduralMeshTest, RoadStripLiesOnItsPathFacingUp) {
    StripShape road;
    road.path = StripPath::Arc(30, 45);
    road.width = 8;
    road.crossSegments = 2;
    road.uvLength = 4;
    const MeshData m = ProceduralMesh::Strip(road);
    ExpectWellFormed(m, "road arc", true);
    // Nine segments for 45 degrees: one for every 5 degrees of turn, with the segment angle left
    // at its default.
    EXPECT_EQ(road.SegmentCount(), 9);
    // Nine segments along, two across and two triangles for each quad make 36.
    EXPECT_EQ(m.TriangleCount(), 9u * 2u * 2u);
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        EXPECT_NEAR(m.positions[i].y, 0, 1e-5f);
        EXPECT_EQ(m.normals[i], glm::vec3(0, 1, 0));
        const float fromCentre = glm::distance(m.positions[i], road.path.ArcCenter());
        // The width of 8 reaches 4 to either side of the radius of 30.
        EXPECT_GE(fromCentre, 26 - 1e-3f);
        EXPECT_LE(fromCentre, 34 + 1e-3f);
    }
    // v counts repeats along the centre line.
    EXPECT_NEAR(m.uvs.back().y, road.path.Length() / 4, 1e-4f);
    // A polygon through the arc's ends is a little short of the true annulus sector.
    const float sector = glm::radians(45.0f) * 0.5f * (34 * 34 - 26 * 26);
    // The sector is about 188.5. With chords of 5 degrees the strip falls short by roughly 0.13
    // percent, so 1 percent is ample.
    EXPECT_NEAR(Area(m), sector, 0.01f * sector);
}

TEST(ProceduralMeshTest, StripsFaceTheWayTheyAreTold) {
    struct Case {
        const char* name;
        StripShape::Orientation orientation;
        bool flipped;
        bool doubleSided;
        glm::vec3 facing;
        size_t triangles;
    };
    const Case cases[] = {
        {"road", StripShape::Orientation::Horizontal, false, false, {0, 1, 0}, 2},
        {"underside", StripShape::Orientation::Horizontal, true, false, {0, -1, 0}, 2},
        {"wall facing right", StripShape::Orientation::Vertical, false, false, {1, 0, 0}, 2},
        {"wall facing left", StripShape::Orientation::Vertical, true, false, {-1, 0, 0}, 2},
        {"fence", StripShape::Orientation::Vertical, false, true, {1, 0, 0}, 4},
    };
    for (const auto& c : cases) {
        StripShape s;
        s.path = StripPath::Line(10);
        s.orientation = c.orientation;
        s.flipped = c.flipped;
        s.doubleSided = c.doubleSided;
        s.width = 4;
        s.height = 2;
        s.offset = 3;
        const MeshData m = ProceduralMesh::Strip(s);
        ExpectWellFormed(m, c.name, true);
        ASSERT_EQ(m.TriangleCount(), c.triangles) << c.name;
        // For the double-sided fence this also fixes the order: the unflipped side comes first.
        EXPECT_EQ(m.normals.front(), c.facing) << c.name;
        // One side is 10 long by the height of 2 for a wall or the width of 4 for a road, giving
        // 20 or 40. The fence counts both sides and gives 40.
        EXPECT_NEAR(
            Area(m),
            (c.doubleSided ? 2 : 1) * 10.0f * (c.orientation == StripShape::Orientation::Vertical ? 2 : 4),
            1e-3f)
            << c.name;
        for (const auto& p : m.positions) {
            if (c.orientation == StripShape::Orientation::Vertical) {
                // The offset moves the strip sideways, so a wall stands at x = 3 and a road 4 wide
                // covers x from 1 to 5.
                EXPECT_FLOAT_EQ(p.x, 3) << c.name;
            } else {
                EXPECT_GE(p.x, 1 - 1e-5f) << c.name;
                EXPECT_LE(p.x, 5 + 1e-5f) << c.name;
            }
        }
    }
}

TEST(ProceduralMeshTest, AppendMovesNormalsAndKeepsWindingUnderMirroring) {
    const MeshData box = ProceduralMesh::Box({1, 1, 1});
    MeshData mirrored;
    // The matrix is given by columns: scale x by -2, then move by 5. Its negative determinant
    // mirrors the box, so Append has to reverse each triangle's winding to keep it facing
    // outwards.
    mirrored.Append(box, glm::mat4(glm::vec4(-2, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0),
                                   glm::vec4(5, 0, 0, 1)));
    ExpectWellFormed(mirrored, "mirrored box");
    // A unit box stretched by 2 has volume 2; unreversed winding would give -2.
    EXPECT_NEAR(SignedVolume(mirrored), 2.0f, 1e-4f);
    const CollisionMesh collision = mirrored.ToCollisionMesh();
    EXPECT_EQ(collision.vertices, mirrored.positions);
    EXPECT_EQ(collision.indices, mirrored.indices);
}

TEST(ProceduralMeshTest, LoftsAreClosedSolidsThroughTheirStations) {
    struct Case {
        const char* name;
        LoftShape loft;
        float volume;
    };
    LoftShape block;  // straight sides everywhere: a 2 x 1 x 4 block
    block.stations = {{-2, 0, 1, 2}, {2, 0, 1, 2}};
    // Top and bottom widths are shares of the station's width, so 1 makes the sides vertical. The
    // wedge and the edge copy this block and inherit it.
    block.topWidth = block.bottomWidth = 1;
    LoftShape wedge = block;  // the top falls to nothing at the front
    wedge.stations = {{-2, 0, 1, 2}, {2, 0, 0, 2}};
    LoftShape point = block;  // narrows to an edge at the front
    point.stations = {{0, 0, 1, 2}, {3, 0, 1, 0}};
    LoftShape body;  // a car-like body with a belt and a narrower top
    body.stations = {
        {-2, 0.3f, 0.9f, 1.7f}, {-1.9f, 0.2f, 1.0f, 1.8f}, {1.7f, 0.2f, 0.9f, 1.8f}, {2, 0.3f, 0.7f, 1.6f}};
    // Volumes follow from the stations: the block is 2 * 1 * 4 = 8, the wedge half of that, and
    // the edge shrinks evenly from a cross-section of 2 to 0 over a length of 3, giving 3. The
    // body has no simple volume, so -1 marks it for a check of the sign alone.
    const Case cases[] = {
        {"block", block, 8.0f},
        {"wedge", wedge, 4.0f},
        {"edge", point, 3.0f},
        {"body", body, -1.0f},
    };
    for (const auto& c : cases) {
        const MeshData m = ProceduralMesh::Loft(c.loft);
        // The wedge and the edge shrink to zero height or width at the front, and triangles that
        // collapse there are skipped by the winding check.
        ExpectWellFormed(m, c.name);
        if (c.volume > 0) {
            EXPECT_NEAR(SignedVolume(m), c.volume, 1e-3f) << c.name;
        } else {
            EXPECT_GT(SignedVolume(m), 0) << c.name;
        }
        // Every vertex lies within the stations' extents.
        for (const auto& p : m.positions) {
            EXPECT_GE(p.z, c.loft.stations.front().z - 1e-5f) << c.name;
            EXPECT_LE(p.z, c.loft.stations.back().z + 1e-5f) << c.name;
            EXPECT_GE(p.y, -1e-5f) << c.name;
        }
    }
    // The widest point is the belt line, at the share of the height given.
    float maxX = 0, yAtMax = 0;
    // Two stations are 1.8 wide, but their heights are 0.8 and 0.7, so their belts differ in y.
    // The margin keeps the first one found, at z = -1.9, which is why 0.8 is used below; the check
    // relies on rear vertices coming first.
    for (const auto& p : ProceduralMesh::Loft(body).positions)
        if (p.x > maxX + 1e-5f) maxX = p.x, yAtMax = p.y;
    EXPECT_NEAR(maxX, 0.9f, 1e-5f);
    EXPECT_NEAR(yAtMax, 0.2f + 0.8f * body.belt, 1e-4f);
}

TEST(ProceduralMeshTest, CabinLoftIsGlassWithAPaintedRoofAndLowerPanels) {
    // Windscreen rising steeply to a flat roof: the roof takes the top colour, the windscreen
    // and the windows the glass colour, and the panels below the belt their own.
    LoftShape cabin;
    // Over 0.4 of length the windscreen drops from 0.6 to 0.02, so its normal is about (0, 0.57,
    // 0.82).
    cabin.stations = {
        {-1, 0, 0.02f, 1.4f}, {-0.6f, 0, 0.6f, 1.4f}, {0.6f, 0, 0.6f, 1.4f}, {1, 0, 0.02f, 1.4f}};
    cabin.belt = 0.3f;
    cabin.color = {0, 0, 1, 1};
    cabin.topColor = {1, 0, 0, 1};
    cabin.lowerColor = {0, 1, 0, 1};
    const MeshData m = ProceduralMesh::Loft(cabin);
    int roof = 0, glass = 0, lower = 0;
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        const glm::vec3& p = m.positions[i];
        const glm::vec3& n = m.normals[i];
        // Vertices are sorted by normal. The roof points straight up, the windscreen has both y
        // and z above 0.5, and the underside points straight down. The rear slope has a negative z
        // and, like the sides, matches no branch.
        if (n.y > 0.99f && std::abs(p.y - 0.6f) < 1e-5f) {
            EXPECT_EQ(m.colors[i], cabin.topColor);
            ++roof;
        } else if (n.y > 0.5f && n.z > 0.5f) {  // windscreen, facing up and forward
            EXPECT_EQ(m.colors[i], cabin.color);
            ++glass;
        } else if (n.y < -0.99f) {
            EXPECT_EQ(m.colors[i], cabin.lowerColor);
            ++lower;
        }
    }
    // Without these counts the test would pass even if no vertex had matched a branch.
    EXPECT_GT(roof, 0);
    EXPECT_GT(glass, 0);
    EXPECT_GT(lower, 0);
}

TEST(ProceduralMeshTest, BadLoftsAreRejected) {
    LoftShape one;
    one.stations = {{0, 0, 1, 1}};
    EXPECT_THROW(ProceduralMesh::Loft(one), std::invalid_argument);
    LoftShape back;
    // The stations must run forwards in z; here they go from 1 back to 0.
    back.stations = {{1, 0, 1, 1}, {0, 0, 1, 1}};
    EXPECT_THROW(ProceduralMesh::Loft(back), std::invalid_argument);
    LoftShape upsideDown;
    // The first station's top, 0, lies below its bottom, 1. Equal values are fine, as the wedge
    // above shows.
    upsideDown.stations = {{0, 1, 0, 1}, {1, 0, 1, 1}};
    EXPECT_THROW(ProceduralMesh::Loft(upsideDown), std::invalid_argument);
    LoftShape negative;
    // A width of 0 is allowed, as in the edge above, but not one below it.
    negative.stations = {{0, 0, 1, -1}, {1, 0, 1, 1}};
    EXPECT_THROW(ProceduralMesh::Loft(negative), std::invalid_argument);
}
