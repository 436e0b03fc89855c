#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/mat4x4.hpp>
#include "engine/render/gles/GlApi.h"

#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/SceneItems.h"

namespace engine {
class Mesh;
struct Material;
struct FrameStats;
}  // namespace engine

namespace engine::gles {

class SpriteStore;

// The scene's meshes for one camera: opaque ones grouped by mesh and material into instanced
// draws, near to far with what surrounds the eye last, then transparent ones far to near.
class MeshPass {
public:
    MeshPass(SpriteStore& store, FrameStats& stats);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void Draw(const SceneItems& items, const CameraView& view, const Frustum& frustum);
    // A scene under an opaque screen is only prepared (buffers uploaded, programs and pipelines
    // built): each draw shades one triangle of one instance, since a software rasteriser
    // transforms every vertex even of draws its scissor clips away.
    void SetPrepareOnly(bool value) { prepareOnly = value; }
    // Meshes whose last user is gone give their buffers back.
    void PruneMeshes();

private:
    bool prepareOnly = false;
    struct GpuMesh {
        std::weak_ptr<Mesh> mesh;
        unsigned version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 tint;
    };
    // Features of a lit program variant, one define each.
    enum Feature : unsigned { kLit = 1, kTextured = 2, kSpecular = 4, kFog = 8, kVariants = 16 };
    // What every lit draw of one camera shares.
    struct Shared {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f}, toLight{0.0f}, lightColor{0.0f}, sky{0.0f}, ground{0.0f}, fogColor{0.0f};
        glm::vec2 fogRamp{0.0f};
    };

    GlProgram& Build(unsigned variant);
    GlProgram& Use(unsigned variant);
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    static void Release(GpuMesh& m);
    void DrawInstances(GpuMesh& g, const Material& m, bool fog, const Instance* instances, size_t count);

    SpriteStore& store;
    FrameStats& stats;
    std::array<std::unique_ptr<GlProgram>, kVariants> programs;
    std::array<long, kVariants> sharedOf{};  // the camera whose uniforms each variant holds
    Shared shared;
    long cameraNumber = 0;
    GlProgram* current = nullptr;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    GLuint instanceBuffer = 0;
};

}  // namespace engine::gles
