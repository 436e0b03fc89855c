/*
 * Numbers each mesh as it is built and works out its bounding sphere again whenever its vertices
 * are replaced.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {
namespace {
uint64_t nextMeshId = 1;
}

Mesh::Mesh(MeshData value) : data(std::move(value)), id(nextMeshId++) { ComputeBounds(); }

void Mesh::SetData(MeshData value) {
    data = std::move(value);
    // The id stays the same, so the version is what shows that the data changed.
    ++version;
    ComputeBounds();
}

void Mesh::ComputeBounds() {
    if (data.positions.empty()) {
        boundsCenter = glm::vec3(0.0f);
        boundsRadius = 0;
        return;
    }
    glm::vec3 lo = data.positions[0], hi = data.positions[0];
    for (const auto& p : data.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Vertices spanning x from 0 to 4 centre at 2, however they are spread between.
    boundsCenter = (lo + hi) * 0.5f;
    float r = 0;
    for (const auto& p : data.positions) r = std::max(r, glm::length(p - boundsCenter));
    boundsRadius = r;
}

}  // namespace engine
