#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// Triangles for physics: the positions and indices of a mesh without its surface attributes.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    size_t TriangleCount() const { return indices.size() / 3; }
};

// A drawable mesh as plain data. Every vertex has a position, normal, UV and colour; indices
// come three per triangle. Triangles are wound so that cross(b - a, c - a) points along the
// face's outside: clockwise when seen from outside in our left-handed world.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }

    uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                       const glm::vec4& color);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Two triangles a-b-c and a-c-d.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    // Appends another mesh moved by `transform` (normals follow its rotation and scale).
    void Append(const MeshData& other, const glm::mat4& transform = glm::mat4(1.0f));
    void SetColor(const glm::vec4& color);

    // The same triangles for a collider, so the surface drawn is the surface hit.
    CollisionMesh ToCollisionMesh() const;
};

}  // namespace engine
