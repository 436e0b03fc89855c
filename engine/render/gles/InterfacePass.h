#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/SpriteStore.h"

namespace engine {
struct UIDrawList;
struct UIDrawCommand;
}  // namespace engine

namespace engine::gles {

class QuadBatch;

// An interface layer on top of the frame: images and texts in list order as screen quads,
// clipped by their rectangles, one draw per run of quads on the same texture.
class InterfacePass {
public:
    InterfacePass(SpriteStore& store, QuadBatch& batch);

    // `frameSize` is the size the commands are laid out in; `targetSize` the pixels they land on
    // (smaller under a render scale), from `origin` (the bottom-left corner, as GL counts: a
    // portrait frame placed in a wider window).
    void Draw(const UIDrawList& list, glm::ivec2 frameSize, glm::ivec2 targetSize,
              glm::ivec2 origin = {0, 0});

private:
    void SetClip(const UIDrawCommand& c);
    void AddScreenQuad(const UIDrawCommand& c, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, const SpriteRef& ref,
                       const glm::vec4& color, glm::vec4 shape, glm::vec4 fill);
    void AddCell(const UIDrawCommand& c, glm::vec2 lo, glm::vec2 hi, glm::vec2 a, glm::vec2 b, glm::vec4 uv,
                 const SpriteRef& ref, const glm::vec4& color, glm::vec4 shape, glm::vec4 fill, int variant);
    void DrawImage(const UIDrawCommand& c);
    void DrawText(const UIDrawCommand& c);
    void FindOccluders(const UIDrawList& list);
    bool Occluded(glm::vec2 a, glm::vec2 b) const;

    // The programs, as quad variants: plain and shaped sample their texture; solid quads are one
    // colour, and opaque ones among them draw without blending (nothing under them to read).
    static constexpr int kPlain = 0, kShaped = 1, kSolid = 2, kOpaque = 3;

    SpriteStore& store;
    QuadBatch& batch;
    GlProgram shaped, plain, solid;
    // Opaque one-colour rectangles and where they hide what lies under them, in layout pixels:
    // a quad wholly inside the hidden part of a later one is not drawn, and a large one is cut
    // round it (a dim layer under a window).
    struct Occluder {
        size_t command;
        glm::vec2 lo, hi;
    };
    std::vector<Occluder> occluders;
    size_t current = 0;  // the command being added
    glm::vec4 clip{0.0f};
    int frameHeight = 0;
    glm::vec2 toTarget{1.0f};  // target pixels per layout pixel
    glm::ivec2 targetOrigin{0};
    // The radial fill of the image being added: start angle clockwise from up, direction.
    struct Radial {
        float start = 0, direction = 1;
    } radial;
};

}  // namespace engine::gles
