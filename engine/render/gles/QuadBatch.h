#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include "engine/render/gles/GlApi.h"

namespace engine {
struct FrameStats;
}

namespace engine::gles {

// A straight colour with its alpha multiplied in; `additive` ones keep alpha 0 and add light.
inline glm::vec4 Premultiplied(const glm::vec4& c, bool additive) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, additive ? 0.0f : c.a};
}

// Premultiplied textured quads collected and drawn together: one call per flush, and a flush
// whenever the next quad samples another texture, so every draw reads exactly one texture.
// A quad may name a program variant: each run of quads of one variant is a draw of its own,
// after the variant hook has put that variant's program in use.
class QuadBatch {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;  // premultiplied; alpha 0 adds light
        glm::vec4 shape;  // half size, corner radius, grey material
        glm::vec4 fill;   // radial fill: turned position, threshold, on
        glm::vec2 local;  // pixels from the rectangle's centre, y up
    };

    // `prepare` runs before each draw (pending texture uploads).
    QuadBatch(FrameStats& stats, std::function<void()> prepare);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Corners in order: top-left, top-right, bottom-right, bottom-left; uv = u0 v0 u1 v1.
    void Add(const glm::vec3 corners[4], const glm::vec4& uv, const glm::vec4& premultiplied, GLuint texture,
             const glm::vec4& shape = glm::vec4(0.0f), const glm::vec4 fill[4] = nullptr,
             const glm::vec2 local[4] = nullptr, int variant = 0);
    // Called with a run's variant before its draw; none: every quad draws with the program in use.
    void SetVariantHook(std::function<void(int)> hook) { useVariant = std::move(hook); }
    bool Empty() const { return vertices.empty(); }
    int QuadCount() const { return static_cast<int>(vertices.size() / 4); }
    // The variant of the last quad added since the last flush, or -1.
    int LastVariant() const { return variants.empty() ? -1 : variants.back(); }
    FrameStats& Stats() { return stats; }
    // Draws everything collected with the program already in use (its sampler on unit 0).
    void Flush();

private:
    static constexpr int kMaxQuads = 16384;
    FrameStats& stats;
    std::function<void()> prepare;
    std::vector<Vertex> vertices;
    std::vector<int> variants;  // one per quad
    std::function<void(int)> useVariant;
    GLuint texture = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
};

}  // namespace engine::gles
