/*
 * Builds a mesh as parallel arrays with one entry per vertex, plus an index list that refers to
 * them. AddQuad goes through AddTriangle, and Append copies another mesh in, shifting its indices
 * past the vertices already here.
 */
#include "engine/geometry/MeshData.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

uint32_t MeshData::AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                             const glm::vec4& color) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    colors.push_back(color);
    return static_cast<uint32_t>(positions.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshData::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshData::Append(const MeshData& other, const glm::mat4& transform) {
    // Must be read before vertices are added: with 4 vertices present, index 0 of the other mesh
    // becomes 4.
    const auto base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x part. The length changes too, hence the normalize below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; swap two corners to keep it.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
        normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
        uvs.push_back(other.uvs[i]);
        colors.push_back(other.colors[i]);
    }
    // A trailing incomplete triangle is dropped: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        if (mirrored)
            AddTriangle(base + other.indices[i], base + other.indices[i + 2], base + other.indices[i + 1]);
        else
            AddTriangle(base + other.indices[i], base + other.indices[i + 1], base + other.indices[i + 2]);
    }
}

void MeshData::SetColor(const glm::vec4& color) {
    for (auto& c : colors) c = color;
}

CollisionMesh MeshData::ToCollisionMesh() const { return CollisionMesh{positions, indices}; }

}  // namespace engine
