#pragma once

#include <glm/vec3.hpp>

#include "engine/render/RenderQuality.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/SceneItems.h"
#include "engine/render/gles/SpriteStore.h"

namespace engine {
class Trail;
struct Billboard;
}  // namespace engine

namespace engine::gles {

class QuadBatch;

// The scene's quads for one camera, after its meshes: blob shadows on the ground first, then
// particles, trails and billboards far to near, tested against the depth the meshes left.
class WorldQuadPass {
public:
    WorldQuadPass(SpriteStore& store, QuadBatch& batch);

    void Draw(const SceneItems& items, const CameraView& view, RenderFeatures features);

private:
    void AddQuad(const glm::vec3& center, const glm::vec3& halfRight, const glm::vec3& halfUp,
                 const SpriteRef& ref, const glm::vec4& color);
    void AddTrail(const Trail& trail, const Node& node, const glm::vec3& eye, const SpriteRef& white);
    void AddBillboard(const Billboard& b, const Node& node, const glm::vec3& camRight,
                      const glm::vec3& camUp);

    SpriteStore& store;
    QuadBatch& batch;
    GlProgram program;
};

}  // namespace engine::gles
