#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Node;
struct Camera;
struct MeshRenderer;
struct Light;
struct PostProcessPass;
struct BlobShadow;
class ParticleSystem;
class Trail;
struct Billboard;
}  // namespace engine

namespace engine::gles {

// What one walk of a scene finds to draw.
struct SceneItems {
    struct CameraItem {
        const Camera* camera;
        const Node* node;
        const PostProcessPass* pass;
    };
    struct MeshItem {
        const MeshRenderer* renderer;
        glm::mat4 world;
        int layer;
    };
    template <class T>
    struct Of {
        const T* item;
        const Node* node;
    };
    std::vector<CameraItem> cameras;
    const Light* light = nullptr;
    const Node* lightNode = nullptr;
    std::vector<MeshItem> meshes;
    std::vector<Of<BlobShadow>> shadows;
    std::vector<Of<ParticleSystem>> particles;
    std::vector<Of<Trail>> trails;
    std::vector<Of<Billboard>> billboards;

    // Active nodes under `node`, cameras sorted by depth.
    void Collect(const Node& node);
};

// What one camera's passes share.
struct CameraView {
    const Camera* camera;
    const Node* node;
    glm::mat4 viewProjection;
    glm::vec3 eye;
    uint32_t mask;
};

inline bool InMask(uint32_t mask, int layer) { return layer < 0 || layer > 31 || (mask >> layer) & 1u; }

// Six planes of a view-projection matrix, for sphere tests.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& viewProjection);
    bool Sees(const glm::vec3& center, float radius) const;
};

}  // namespace engine::gles
