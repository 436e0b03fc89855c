#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/geometry/MeshData.h"

namespace engine {

// Mesh data shared by many renderers. The backend uploads it on first use and again after
// SetData; renderers that share one Mesh and one Material are drawn in one instanced call.
class Mesh {
public:
    explicit Mesh(MeshData data);
    static std::shared_ptr<Mesh> Create(MeshData data) { return std::make_shared<Mesh>(std::move(data)); }

    const MeshData& Data() const { return data; }
    void SetData(MeshData value);

    uint64_t Id() const { return id; }
    unsigned Version() const { return version; }
    // Bounding sphere in mesh space, for culling.
    const glm::vec3& BoundsCenter() const { return boundsCenter; }
    float BoundsRadius() const { return boundsRadius; }

private:
    void ComputeBounds();

    MeshData data;
    uint64_t id;
    unsigned version = 1;
    glm::vec3 boundsCenter{0.0f};
    float boundsRadius = 0;
};

}  // namespace engine
