/*
 * Generates boxes, rounded boxes, cylinders, strips along a path and lofts through a row of
 * cross-sections. The generators reject bad parameters with std::invalid_argument before they add
 * vertices. Triangles then go through the facing helpers, which read vertex positions to choose
 * the winding, so vertices must be in the mesh before the triangles that use them. Faces that need
 * their own normal, colour or UV get their own copies of shared corners.
 */
#include "engine/geometry/ProceduralMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Both limits are inclusive. The count is returned so that a caller can check and assign in one
// step, and `what` names the shape in the message.
int CheckedSegments(int segments, int least, const char* what) {
    if (segments < least || segments > ProceduralMesh::kMaxSegments)
        throw std::invalid_argument(std::string(what) + " segments must be in [" + std::to_string(least) +
                                    ", " + std::to_string(ProceduralMesh::kMaxSegments) + "]");
    return segments;
}

// Keeps every triangle's winding consistent with the side it should face, whatever order the
// corners were generated in.
void AddTriangleFacing(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing) {
    // For corners (0, 0, 0), (1, 0, 0), (0, 1, 0) this is (0, 0, 1). With a facing of (0, 0, -1)
    // the dot product is -1, so the triangle is stored as a, c, b.
    const glm::vec3 n =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // Just the sign counts, so facing need not have unit length. A triangle without area gives 0
    // and keeps the order a, b, c.
    if (glm::dot(n, facing) < 0)
        mesh.AddTriangle(a, c, b);
    else
        mesh.AddTriangle(a, b, c);
}

// Corners in order around the quad.
void AddQuadFacing(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& facing) {
    // The halves share the diagonal a-c and are tested separately, so each gets the right winding
    // even when the quad is not flat.
    AddTriangleFacing(mesh, a, b, c, facing);
    AddTriangleFacing(mesh, a, c, d, facing);
}

// Coordinates from -h to h along one box axis: `segments` steps through each rounded end and
// one step across the flat middle.
std::vector<float> RoundedAxis(float h, float r, int segments) {
    // With h = 1, r = 0.5 and 2 segments the result is -1, -0.854, -0.5, 0.5, 0.854, 1. The cosine
    // and sine steps mirror each other, so both ends are divided alike.
    std::vector<float> out;
    const float flat = h - r;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(-h + r * (1.0f - std::cos(t * glm::half_pi<float>())));
    }
    // When the radius takes up the whole half size, the first loop has already ended at 0. Adding
    // flat again would repeat that value and create a column of quads without width.
    if (flat > 1e-6f) out.push_back(flat);
    for (int i = 1; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(flat + r * std::sin(t * glm::half_pi<float>()));
    }
    return out;
}

}  // namespace

MeshData ProceduralMesh::Box(const glm::vec3& size, const glm::vec4& color) {
    if (size.x < 0 || size.y < 0 || size.z < 0) throw std::invalid_argument("box size must not be negative");
    MeshData mesh;
    const glm::vec3 h = size * 0.5f;
    // Six faces with four vertices each make 24 vertices, so that normals stay sharp at the edges.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            // The other two axes in cyclic order: axis 1 gives 2 and 0.
            const int ua = (axis + 1) % 3;
            const int va = (axis + 2) % 3;
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            uint32_t id[4];
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0.0f);
                p[axis] = sign * h[axis];
                p[ua] = corners[k].x * h[ua];
                p[va] = corners[k].y * h[va];
                // Maps corner values from -1..1 to UVs from 0..1: (1, -1) becomes (1, 0).
                id[k] = mesh.AddVertex(p, n, (corners[k] + 1.0f) * 0.5f, color);
            }
            // The corner order is the same for both signs. Passing the normal turns the winding
            // around on the negative faces.
            AddQuadFacing(mesh, id[0], id[1], id[2], id[3], n);
        }
    }
    return mesh;
}

MeshData ProceduralMesh::RoundedBox(const glm::vec3& size, float radius, int segments,
                                    const glm::vec4& color) {
    if (size.x < 0 || size.y < 0 || size.z < 0) throw std::invalid_argument("box size must not be negative");
    const glm::vec3 h = size * 0.5f;
    // The rounding cannot exceed half the shortest side: size (2, 1, 4) with radius 0.8 gives 0.5.
    // A negative radius becomes 0.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // A side of zero length also ends here, which keeps the UV division by size below away from
    // zero. Segments are not checked on this path.
    if (r <= 1e-5f) return Box(size, color);
    CheckedSegments(segments, 1, "rounded box");
    const std::vector<float> coords[3] = {RoundedAxis(h.x, r, segments), RoundedAxis(h.y, r, segments),
                                          RoundedAxis(h.z, r, segments)};
    // Half size of the box that the rounding is measured from: surface points lie r away from it.
    const glm::vec3 inner = h - glm::vec3(r);
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 faceNormal(0.0f);
            faceNormal[axis] = sign;
            const int ua = (axis + 1) % 3;
            const int va = (axis + 2) % 3;
            const auto& us = coords[ua];
            const auto& vs = coords[va];
            const auto base = static_cast<uint32_t>(mesh.VertexCount());
            for (float v : vs) {
                for (float u : us) {
                    glm::vec3 p(0.0f);
                    p[axis] = sign * h[axis];
                    p[ua] = u;
                    p[va] = v;
                    // Pull the point onto the rounded surface around the inner box.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    // With h = 1 and r = 0.5 on all axes, the grid point (1, 1, 1) has core (0.5,
                    // 0.5, 0.5) and ends near (0.789, 0.789, 0.789). The point (1, 0.2, 0.1) has
                    // core (0.5, 0.2, 0.1) and stays where it is, so the flat middle is unchanged.
                    const glm::vec3 out = p - core;
                    const float len = glm::length(out);
                    const glm::vec3 n = len > 1e-6f ? out / len : faceNormal;
                    const glm::vec2 uv((u + h[ua]) / size[ua], (v + h[va]) / size[va]);
                    mesh.AddVertex(core + n * r, n, uv, color);
                }
            }
            const auto row = static_cast<uint32_t>(us.size());
            for (uint32_t j = 0; j + 1 < vs.size(); ++j)
                for (uint32_t i = 0; i + 1 < row; ++i) {
                    // Vertices are stored row by row with u running fastest. With 6 per row, j = 1
                    // and i = 2 give the corners base + 8, 9, 15 and 14.
                    const uint32_t a = base + j * row + i;
                    AddQuadFacing(mesh, a, a + 1, a + row + 1, a + row, faceNormal);
                }
        }
    }
    return mesh;
}

MeshData ProceduralMesh::Cylinder(float radius, float width, int segments, int axis, const glm::vec4& color) {
    if (radius <= 0 || width < 0) throw std::invalid_argument("cylinder needs a positive radius and width");
    if (axis < 0 || axis > 2) throw std::invalid_argument("cylinder axis must be 0, 1 or 2");
    CheckedSegments(segments, 3, "cylinder");
    MeshData mesh;
    const float hw = width * 0.5f;
    // Point i on the unit circle, used both as the side normal and, scaled by the radius, as the
    // position.
    const auto ring = [&](int i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec2(std::cos(a), std::sin(a));
    };
    // Side: the seam vertex repeats so u runs 0..1 without wrapping.
    const auto sideBase = static_cast<uint32_t>(mesh.VertexCount());
    // Runs one step past the last segment for the seam: 16 segments give 17 pairs, or 34 side
    // vertices.
    for (int i = 0; i <= segments; ++i) {
        const glm::vec2 c = ring(i);
        const glm::vec3 n(0, c.x, c.y);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        mesh.AddVertex(glm::vec3(-hw, c.x * radius, c.y * radius), n, {u, 0}, color);
        mesh.AddVertex(glm::vec3(hw, c.x * radius, c.y * radius), n, {u, 1}, color);
    }
    for (int i = 0; i < segments; ++i) {
        // Each step added a left and a right vertex, so segment i starts at 2i. The order a, a +
        // 1, a + 3, a + 2 walks around the quad.
        const uint32_t a = sideBase + static_cast<uint32_t>(i) * 2;
        // The direction halfway between the two edges. At least 3 segments are needed here: with
        // 2, the opposite points would add up to zero and could not be normalized.
        const glm::vec2 mid = glm::normalize(ring(i) + ring(i + 1));
        AddQuadFacing(mesh, a, a + 1, a + 3, a + 2, glm::vec3(0, mid.x, mid.y));
    }
    // The caps get their own rim vertices because their normals point along the axis, not outward
    // from it.
    for (float sign : {1.0f, -1.0f}) {
        const glm::vec3 n(sign, 0, 0);
        const uint32_t centre = mesh.AddVertex(glm::vec3(sign * hw, 0, 0), n, {0.5f, 0.5f}, color);
        for (int i = 0; i < segments; ++i) {
            const glm::vec2 c = ring(i);
            mesh.AddVertex(glm::vec3(sign * hw, c.x * radius, c.y * radius), n, (c + 1.0f) * 0.5f, color);
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            // The modulo closes the fan at the first rim vertex. No seam copy is needed, because
            // cap UVs come from the position on the circle.
            const uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % segments);
            AddTriangleFacing(mesh, centre, a, b, n);
        }
    }
    if (axis == 0) return mesh;
    // Built along x; turn x onto the requested axis.
    const glm::mat4 turn = axis == 1
                               ? glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1))
                               : glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 1, 0));
    // Append turns the normals together with the positions. Both turns are pure rotations, so the
    // winding is kept: x goes to (0, 1, 0) for axis 1 and to (0, 0, 1) for axis 2.
    MeshData turned;
    turned.Append(mesh, turn);
    return turned;
}

int StripShape::SegmentCount() const {
    // An explicit count wins, and a straight line needs no subdivision. For arcs, a step of 0.01
    // or less is replaced by 5.
    if (segments > 0) return segments;
    if (path.kind == StripPath::Kind::Line) return 1;
    const float step = segmentAngle > 0.01f ? segmentAngle : 5.0f;
    // The small subtraction stops rounding noise from adding a segment: 30 / 5 stays 6 even if it
    // comes out slightly above, while 31 / 5 gives 7. An angle of 0 still gives 1.
    return std::max(1, static_cast<int>(std::ceil(std::abs(path.angle) / step - 1e-4f)));
}

// Samples the path at along + 1 distances, lays a row of cross + 1 vertices across it at each, and
// joins neighbouring rows with quads. A double-sided strip repeats this with its own vertices and
// opposite normals.
MeshData ProceduralMesh::Strip(const StripShape& s) {
    const bool lying = s.orientation == StripShape::Orientation::Horizontal;
    const float across = lying ? s.width : s.height;
    if (across < 0) throw std::invalid_argument("strip width and height must not be negative");
    if (s.path.kind == StripPath::Kind::Arc && s.path.radius <= 0)
        throw std::invalid_argument("arc strip needs a positive radius");
    // Checks the count derived from the angle as well as one that was given.
    const int along = CheckedSegments(s.SegmentCount(), 1, "strip");
    const int cross = CheckedSegments(s.crossSegments, 1, "strip cross");
    const float length = s.path.Length();
    // The distance along the path over which v grows by 1. By default it equals the strip's own
    // width or height: a strip 8 wide and 40 long gets v from 0 to 5. The final 1 avoids dividing
    // by zero.
    const float uvLength = s.uvLength > 0 ? s.uvLength : (across > 0 ? across : 1.0f);

    MeshData mesh;
    const auto row = static_cast<uint32_t>(cross + 1);
    for (int side = 0; side < (s.doubleSided ? 2 : 1); ++side) {
        // Flipping swaps which side comes first, so a double-sided strip has both sides either
        // way.
        const bool back = (side == 1) != s.flipped;
        const auto base = static_cast<uint32_t>(mesh.VertexCount());
        std::vector<glm::vec3> facings;
        for (int i = 0; i <= along; ++i) {
            const float d = length * static_cast<float>(i) / static_cast<float>(along);
            const StripPath::Frame f = s.path.At(d);
            const glm::vec3 right = f.Right();
            const glm::vec3 up = f.Up();
            glm::vec3 n = lying ? up : right;
            if (back) n = -n;
            facings.push_back(n);
            for (int j = 0; j <= cross; ++j) {
                const float t = static_cast<float>(j) / static_cast<float>(cross);
                // A horizontal strip is centred on its offset: width 8 and offset 4 cover 0 to 8.
                // A vertical one keeps x at the offset and rises from elevation by height.
                const float x = lying ? s.offset - s.width * 0.5f + s.width * t : s.offset;
                const float y = lying ? s.elevation : s.elevation + s.height * t;
                mesh.AddVertex(f.position + right * x + up * y, n, {t, d / uvLength}, s.color);
            }
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(along); ++i)
            for (uint32_t j = 0; j < static_cast<uint32_t>(cross); ++j) {
                const uint32_t a = base + i * row + j;
                // On a curved path the normals differ between the two rows, so their sum serves as
                // the direction in the middle.
                AddQuadFacing(mesh, a, a + row, a + row + 1, a + 1, facings[i] + facings[i + 1]);
            }
    }
    return mesh;
}

MeshData ProceduralMesh::Loft(const LoftShape& loft) {
    const auto& st = loft.stations;
    if (st.size() < 2) throw std::invalid_argument("a loft needs at least two stations");
    if (st.size() > static_cast<size_t>(kMaxSegments))
        throw std::invalid_argument("a loft has too many stations");
    // Zero width or height is allowed, so a loft can taper to an edge. Two stations may share the
    // same z, which makes an upright step.
    for (size_t i = 0; i < st.size(); ++i) {
        if (st[i].width < 0 || st[i].top < st[i].bottom)
            throw std::invalid_argument("a loft station needs width >= 0 and top >= bottom");
        if (i > 0 && st[i].z < st[i - 1].z)
            throw std::invalid_argument("loft stations must not go back in z");
    }
    // Clamping the shares keeps the top and the underside no wider than the belt.
    const float belt = std::clamp(loft.belt, 0.0f, 1.0f);
    const float topShare = std::clamp(loft.topWidth, 0.0f, 1.0f);
    const float bottomShare = std::clamp(loft.bottomWidth, 0.0f, 1.0f);
    constexpr int kRing = 8;
    // Ring corners, counter-clockwise seen from the front: underside, lower right, belt, shoulder,
    // top right, top left, shoulder, belt left. Band k runs from corner k to corner k + 1.
    auto ring = [&](const LoftShape::Station& s) {
        // For bottom 0, top 1, width 2, belt 0.4, topWidth 0.8 and bottomWidth 0.9: w = 1, yb =
        // 0.4, ys = 0.772, sw = 0.916, tw = 0.8, bw = 0.9.
        const float h = s.top - s.bottom;
        const float w = s.width * 0.5f;
        const float yb = s.bottom + h * belt;
        const float ys = yb + (s.top - yb) * 0.62f;
        const float sw = w - (w - w * topShare) * 0.42f;
        const float tw = w * topShare;
        const float bw = w * bottomShare;
        return std::array<glm::vec3, kRing>{glm::vec3{-bw, s.bottom, s.z},
                                            {bw, s.bottom, s.z},
                                            {w, yb, s.z},
                                            {sw, ys, s.z},
                                            {tw, s.top, s.z},
                                            {-tw, s.top, s.z},
                                            {-sw, ys, s.z},
                                            {-w, yb, s.z}};
    };
    // Bands below the belt (underside and lower sides) and the roof bands.
    auto bandColor = [&](int band, float slope) {
        if (band == 0 || band == 1 || band == 7) return loft.lowerColor;
        // The bands above the shoulder count as roof while the top is fairly level. A rise of 0.3
        // over a length of 1 takes topColor; 0.5 over 0.4 is a slope of 1.25 and keeps the main
        // colour.
        if ((band == 3 || band == 4 || band == 5) && slope < 1.0f) return loft.topColor;
        return loft.color;
    };
    MeshData mesh;
    // The lower limit keeps the v coordinate finite when the stations share one z.
    const float length = std::max(st.back().z - st.front().z, 1e-4f);
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const auto a = ring(st[i]);
        const auto b = ring(st[i + 1]);
        const float dz = st[i + 1].z - st[i].z;
        // Stations at the same z get a huge slope instead of a division by zero, so such a step
        // counts as steep.
        const float slope = dz > 1e-5f ? std::abs(st[i + 1].top - st[i].top) / dz : 1e9f;
        const glm::vec3 centre{0, (st[i].bottom + st[i].top + st[i + 1].bottom + st[i + 1].top) * 0.25f,
                               (st[i].z + st[i + 1].z) * 0.5f};
        for (int k = 0; k < kRing; ++k) {
            const int k2 = (k + 1) % kRing;
            const glm::vec3 p[4] = {a[k], a[k2], b[k2], b[k]};
            // The cross product of the diagonals still gives a normal when one edge has shrunk to
            // a point, as at a tapered end. Its sign is settled below against the centre of the
            // section.
            glm::vec3 n = glm::cross(p[2] - p[0], p[1] - p[3]);
            if (glm::length(n) < 1e-8f) continue;  // collapsed to an edge
            n = glm::normalize(n);
            const glm::vec3 mid = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
            if (glm::dot(n, mid - centre) < 0) n = -n;
            const glm::vec4 c = bandColor(k, slope);
            uint32_t id[4];
            // Corners 1 and 2 belong to the next ring corner, so u runs from k / 8 to (k + 1) / 8.
            // The last band therefore ends at 1 instead of wrapping back to 0.
            for (int v = 0; v < 4; ++v)
                id[v] = mesh.AddVertex(
                    p[v], n,
                    {static_cast<float>(k + (v == 1 || v == 2)) / kRing, (p[v].z - st.front().z) / length},
                    c);
            AddQuadFacing(mesh, id[0], id[1], id[2], id[3], n);
        }
    }
    // End caps, fanned from the section's centre.
    for (int end = 0; end < 2; ++end) {
        const auto& s = end == 0 ? st.front() : st.back();
        // An end that tapers to an edge or a point has no opening to close.
        if (s.width <= 1e-5f || s.top - s.bottom <= 1e-5f) continue;
        const auto r = ring(s);
        const glm::vec3 n{0, 0, end == 0 ? -1.0f : 1.0f};
        const glm::vec3 centre{0, (s.bottom + s.top) * 0.5f, s.z};
        const uint32_t c = mesh.AddVertex(centre, n, {0.5f, 0.5f}, loft.color);
        uint32_t id[kRing];
        for (int k = 0; k < kRing; ++k)
            id[k] = mesh.AddVertex(r[k], n, {0.5f + r[k].x / std::max(s.width, 1e-4f), 0.5f},
                                   k == 0 || k == 1 ? loft.lowerColor : loft.color);
        for (int k = 0; k < kRing; ++k) {
            // Neighbouring corners can coincide, for example the two top corners when topWidth is
            // 0. Such a triangle has no area and is left out.
            if (glm::length(glm::cross(r[k] - centre, r[(k + 1) % kRing] - centre)) < 1e-8f) continue;
            AddTriangleFacing(mesh, c, id[k], id[(k + 1) % kRing], n);
        }
    }
    return mesh;
}

}  // namespace engine
