#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include "engine/render/gles/GlApi.h"

namespace engine::gles {

class GlProgram;

// Premultiplied textured quads collected and drawn in one call per flush.
class QuadBatch {
public:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;  // premultiplied; alpha 0 adds light
        glm::vec4 shape;  // half size, corner radius, texture slot
        glm::vec4 fill;   // radial fill
        glm::vec2 local;  // pixels from the rectangle's centre, y up
    };
    enum Slot { Sprites = 0, Text = 1, Own = 2 };

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Corners in order: top-left, top-right, bottom-right, bottom-left; uv = u0 v0 u1 v1.
    void Add(const glm::vec3 corners[4], const glm::vec4& uv, const glm::vec4& premultiplied, int slot,
             const glm::vec4& shape = glm::vec4(0.0f), const glm::vec4& fill = glm::vec4(0.0f),
             const glm::vec2 local[4] = nullptr);
    bool Empty() const { return vertices.empty(); }
    int QuadCount() const { return static_cast<int>(vertices.size() / 4); }
    // Draws everything collected with the program already in use; returns the draw calls made.
    int Flush();

private:
    static constexpr int kMaxQuads = 16384;
    std::vector<Vertex> vertices;
    GLuint vao = 0, vbo = 0, ibo = 0;
};

}  // namespace engine::gles
