#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include "engine/render/gles/GlApi.h"

#include "engine/render/gles/GlProgram.h"

namespace engine {
struct PostProcessMaterial;
struct FrameStats;
}  // namespace engine

namespace engine::gles {

// Streaks a camera's finished picture towards the blur centre. The picture is shrunk to a
// quarter of its width and height and blurred there (eight taps on a sixteenth of the pixels),
// then laid over the sharp picture on a ring only: inside it the streaks would be shorter than
// a pixel and a half, so the centre is never touched and keeps its full detail.
class RadialBlurPass {
public:
    explicit RadialBlurPass(FrameStats& stats);
    ~RadialBlurPass();
    RadialBlurPass(const RadialBlurPass&) = delete;
    RadialBlurPass& operator=(const RadialBlurPass&) = delete;

    // The camera's viewport in pixels of `target`, the framebuffer that holds the picture.
    void Draw(const PostProcessMaterial& material, int x, int y, int w, int h, GLuint target = 0);

    // Whether a pass with this material draws anything.
    static bool Shows(const PostProcessMaterial& material);

    // The ring's vertices for a blur: uv in the viewport, then the share of the blurred picture.
    struct RingVertex {
        glm::vec2 uv;
        float alpha;
    };
    static void BuildRing(glm::vec2 center, float width, glm::vec2 pixels, std::vector<RingVertex>& vertices,
                          std::vector<unsigned short>& indices);

private:
    struct Target {
        GLuint fbo = 0, color = 0;
    };
    bool EnsureTargets(glm::ivec2 size);
    void ReleaseTargets();

    FrameStats& stats;
    GlProgram blur, composite;
    Target shrunk, blurred;
    glm::ivec2 size{0};
    GLuint emptyVao = 0, ringVao = 0, ringVbo = 0, ringIbo = 0;
    std::vector<RingVertex> ring;
    std::vector<unsigned short> ringIndices;
};

}  // namespace engine::gles
