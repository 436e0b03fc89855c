#include "engine/geometry/ProceduralMesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

int CheckedSegments(int segments, int least, const char* what) {
    if (segments < least || segments > ProceduralMesh::kMaxSegments)
        throw std::invalid_argument(std::string(what) + " segments must be in [" + std::to_string(least) +
                                    ", " + std::to_string(ProceduralMesh::kMaxSegments) + "]");
    return segments;
}

// Keeps every triangle's winding consistent with the side it should face, whatever order the
// corners were generated in.
void AddTriangleFacing(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing) {
    const glm::vec3 n =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (glm::dot(n, facing) < 0)
        mesh.AddTriangle(a, c, b);
    else
        mesh.AddTriangle(a, b, c);
}

// Corners in order around the quad.
void AddQuadFacing(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& facing) {
    AddTriangleFacing(mesh, a, b, c, facing);
    AddTriangleFacing(mesh, a, c, d, facing);
}

// Coordinates from -h to h along one box axis: `segments` steps through each rounded end and
// one step across the flat middle.
std::vector<float> RoundedAxis(float h, float r, int segments) {
    std::vector<float> out;
    const float flat = h - r;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(-h + r * (1.0f - std::cos(t * glm::half_pi<float>())));
    }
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
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            const int ua = (axis + 1) % 3;
            const int va = (axis + 2) % 3;
            const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            uint32_t id[4];
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0.0f);
                p[axis] = sign * h[axis];
                p[ua] = corners[k].x * h[ua];
                p[va] = corners[k].y * h[va];
                id[k] = mesh.AddVertex(p, n, (corners[k] + 1.0f) * 0.5f, color);
            }
            AddQuadFacing(mesh, id[0], id[1], id[2], id[3], n);
        }
    }
    return mesh;
}

MeshData ProceduralMesh::RoundedBox(const glm::vec3& size, float radius, int segments,
                                    const glm::vec4& color) {
    if (size.x < 0 || size.y < 0 || size.z < 0) throw std::invalid_argument("box size must not be negative");
    const glm::vec3 h = size * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (r <= 1e-5f) return Box(size, color);
    CheckedSegments(segments, 1, "rounded box");
    const std::vector<float> coords[3] = {RoundedAxis(h.x, r, segments), RoundedAxis(h.y, r, segments),
                                          RoundedAxis(h.z, r, segments)};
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
    const auto ring = [&](int i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec2(std::cos(a), std::sin(a));
    };
    // Side: the seam vertex repeats so u runs 0..1 without wrapping.
    const auto sideBase = static_cast<uint32_t>(mesh.VertexCount());
    for (int i = 0; i <= segments; ++i) {
        const glm::vec2 c = ring(i);
        const glm::vec3 n(0, c.x, c.y);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        mesh.AddVertex(glm::vec3(-hw, c.x * radius, c.y * radius), n, {u, 0}, color);
        mesh.AddVertex(glm::vec3(hw, c.x * radius, c.y * radius), n, {u, 1}, color);
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = sideBase + static_cast<uint32_t>(i) * 2;
        const glm::vec2 mid = glm::normalize(ring(i) + ring(i + 1));
        AddQuadFacing(mesh, a, a + 1, a + 3, a + 2, glm::vec3(0, mid.x, mid.y));
    }
    for (float sign : {1.0f, -1.0f}) {
        const glm::vec3 n(sign, 0, 0);
        const uint32_t centre = mesh.AddVertex(glm::vec3(sign * hw, 0, 0), n, {0.5f, 0.5f}, color);
        for (int i = 0; i < segments; ++i) {
            const glm::vec2 c = ring(i);
            mesh.AddVertex(glm::vec3(sign * hw, c.x * radius, c.y * radius), n, (c + 1.0f) * 0.5f, color);
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            const uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % segments);
            AddTriangleFacing(mesh, centre, a, b, n);
        }
    }
    if (axis == 0) return mesh;
    // Built along x; turn x onto the requested axis.
    const glm::mat4 turn = axis == 1
                               ? glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1))
                               : glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 1, 0));
    MeshData turned;
    turned.Append(mesh, turn);
    return turned;
}

int StripShape::SegmentCount() const {
    if (segments > 0) return segments;
    if (path.kind == StripPath::Kind::Line) return 1;
    const float step = segmentAngle > 0.01f ? segmentAngle : 5.0f;
    return std::max(1, static_cast<int>(std::ceil(std::abs(path.angle) / step - 1e-4f)));
}

MeshData ProceduralMesh::Strip(const StripShape& s) {
    const bool lying = s.orientation == StripShape::Orientation::Horizontal;
    const float across = lying ? s.width : s.height;
    if (across < 0) throw std::invalid_argument("strip width and height must not be negative");
    if (s.path.kind == StripPath::Kind::Arc && s.path.radius <= 0)
        throw std::invalid_argument("arc strip needs a positive radius");
    const int along = CheckedSegments(s.SegmentCount(), 1, "strip");
    const int cross = CheckedSegments(s.crossSegments, 1, "strip cross");
    const float length = s.path.Length();
    const float uvLength = s.uvLength > 0 ? s.uvLength : (across > 0 ? across : 1.0f);

    MeshData mesh;
    const auto row = static_cast<uint32_t>(cross + 1);
    for (int side = 0; side < (s.doubleSided ? 2 : 1); ++side) {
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
                const float x = lying ? s.offset - s.width * 0.5f + s.width * t : s.offset;
                const float y = lying ? s.elevation : s.elevation + s.height * t;
                mesh.AddVertex(f.position + right * x + up * y, n, {t, d / uvLength}, s.color);
            }
        }
        for (uint32_t i = 0; i < static_cast<uint32_t>(along); ++i)
            for (uint32_t j = 0; j < static_cast<uint32_t>(cross); ++j) {
                const uint32_t a = base + i * row + j;
                AddQuadFacing(mesh, a, a + row, a + row + 1, a + 1, facings[i] + facings[i + 1]);
            }
    }
    return mesh;
}

}  // namespace engine
