/*
 * Collects quads on the CPU and draws them as indexed triangles from one streaming vertex buffer.
 * Add appends four vertices and one variant per quad, and flushes first when the texture changes.
 * Flush uploads the quads in chunks and splits each chunk into runs of equal variant. Draws follow
 * the order of adding, and the caller must flush once more after the last quad.
 */
#include "engine/render/gles/QuadBatch.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/Renderer.h"

namespace engine::gles {

QuadBatch::QuadBatch(FrameStats& frameStats, std::function<void()> prepareHook)
    : stats(frameStats), prepare(std::move(prepareHook)) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index pattern never changes, so it is built once for a full chunk: quad 0 uses 0 1 2 0 2
    // 3, quad 1 uses 4 5 6 4 6 7.
    std::vector<GLuint> indices;
    indices.reserve(kMaxQuads * 6);
    for (GLuint q = 0; q < kMaxQuads; ++q)
        for (GLuint i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    auto attrib = [&](GLuint at, GLint n, size_t offset) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 4, offsetof(Vertex, color));
    attrib(3, 4, offsetof(Vertex, shape));
    attrib(4, 4, offsetof(Vertex, fill));
    attrib(5, 2, offsetof(Vertex, local));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
}

void QuadBatch::Add(const glm::vec3 corners[4], const glm::vec4& uv, const glm::vec4& color,
                    GLuint quadTexture, const glm::vec4& shape, const glm::vec4 fill[4],
                    const glm::vec2 local[4], int variant) {
    // Flush draws with the stored texture, so it must run before the new one replaces it.
    if (quadTexture != texture) {
        Flush();
        texture = quadTexture;
    }
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i], uvs[i], color, shape, fill ? fill[i] : glm::vec4(0.0f),
                            local ? local[i] : glm::vec2(0.0f)});
    variants.push_back(variant);
}

void QuadBatch::Flush() {
    if (vertices.empty()) return;
    // Runs before the bindings below, so texture work done in the hook cannot disturb them.
    if (prepare) prepare();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t quads = variants.size();
    // Each chunk starts again at vertex 0, matching the fixed indices: 20000 quads go out as 16384
    // and then 3616.
    for (size_t first = 0; first < quads; first += kMaxQuads) {
        const size_t count = std::min(quads - first, static_cast<size_t>(kMaxQuads));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * 4 * sizeof(Vertex)),
                     &vertices[first * 4], GL_STREAM_DRAW);
        // With a hook, variants 0 0 1 make two draws, of two quads and one; without it the chunk
        // is a single draw.
        for (size_t run = 0; run < count;) {
            size_t end = run + 1;
            if (useVariant) {
                while (end < count && variants[first + end] == variants[first + run]) ++end;
                useVariant(variants[first + run]);
            } else {
                end = count;
            }
            // The offset is in bytes: a run starting at quad 2 begins 48 bytes into the indices.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - run) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(run * 6 * sizeof(GLuint)));
            ++stats.drawCalls;
            run = end;
        }
    }
    glBindVertexArray(0);
    vertices.clear();
    variants.clear();
}

}  // namespace engine::gles
