/*
 * Blurs a finished camera picture towards a centre in three stages: a scaled-down copy, a
 * streaking pass over that copy, and a ring mesh that lays the result back over the sharp picture.
 * The ring is worked out on the CPU with the same falloff the blur shader uses, so its inner edge
 * sits where streaks become visible. Draw sets its GL state as it goes and does not put the
 * previous state back. The two small targets are kept between calls and rebuilt when the wanted
 * size changes.
 */
#include "engine/render/gles/RadialBlurPass.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles/Shaders.h"

namespace engine::gles {
namespace {

constexpr int kScale = 4;      // the blurred copy is this many times smaller on each side
constexpr int kSegments = 32;  // around the ring
constexpr int kSteps = 6;      // from where streaks start to show to where they are complete

// Same curve as GLSL smoothstep; e0 and e1 must differ, or the division has no meaning.
float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How long the streak at `d` (uv from the centre) is, in screen pixels.
float Streak(glm::vec2 d, float width, glm::vec2 pixels) {
    // The 0.05 and 0.7 must match kRadialBlurFragment, or the ring would fade in where the shader
    // has no streaks yet. The shader's last tap stops at 7/8 of this length.
    return glm::length(d * pixels) * width * Smoothstep(0.05f, 0.7f, glm::length(d));
}

// The weight of the blurred picture: 0 up to 1.5 pixels of streak, 0.5 at 2.75, and 1 from 4
// pixels on.
float Alpha(glm::vec2 d, float width, glm::vec2 pixels) {
    return Smoothstep(1.5f, 4.0f, Streak(d, width, pixels));
}

// The uv radius at which a streak along `pixelsPerUv` pixels per uv unit reaches `length`.
float RadiusOf(float length, float width, float pixelsPerUv) {
    // Bisection works because the streak never shortens as the radius grows. If the length is not
    // reached within radius 2, the result ends up at about 2.
    float lo = 0, hi = 2;
    for (int i = 0; i < 30; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (mid * pixelsPerUv * width * Smoothstep(0.05f, 0.7f, mid) < length ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace

RadialBlurPass::RadialBlurPass(FrameStats& frameStats) : stats(frameStats) {
    blur.Build("radial blur", kFullScreenVertex, kRadialBlurFragment);
    composite.Build("radial blur composite", kRadialBlurCompositeVertex, kRadialBlurCompositeFragment);
    // The full-screen triangle makes its corners from gl_VertexID, so its vertex array has no
    // attributes.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &ringVao);
    glGenBuffers(1, &ringVbo);
    glGenBuffers(1, &ringIbo);
    glBindVertexArray(ringVao);
    glBindBuffer(GL_ARRAY_BUFFER, ringVbo);
    // The vertex array remembers this index buffer, so it must be bound while ringVao is; Draw
    // relies on that when it uploads indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ringIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(RingVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(RingVertex),
                          reinterpret_cast<const void*>(offsetof(RingVertex, alpha)));
    glBindVertexArray(0);
}

RadialBlurPass::~RadialBlurPass() {
    ReleaseTargets();
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &ringVao);
    glDeleteBuffers(1, &ringVbo);
    glDeleteBuffers(1, &ringIbo);
}

// Draw does not repeat this test, so callers ask here first.
bool RadialBlurPass::Shows(const PostProcessMaterial& m) {
    return m.shader == "RadialBlur" && m.GetFloat("_BlurWidth") > 0.0001f;
}

// Works on half-made targets too: names of 0 are skipped.
void RadialBlurPass::ReleaseTargets() {
    for (Target* t : {&shrunk, &blurred}) {
        if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
        if (t->color) glDeleteTextures(1, &t->color);
        *t = {};
    }
    size = {0, 0};
}

// False when the targets cannot be made (the blur is then skipped).
bool RadialBlurPass::EnsureTargets(glm::ivec2 want) {
    // A framebuffer name left in `shrunk` means both targets were completed, since a failure
    // releases both. Nothing remembers the failure, so the next call tries again.
    if (shrunk.fbo && size == want) return true;
    ReleaseTargets();
    for (Target* t : {&shrunk, &blurred}) {
        glGenTextures(1, &t->color);
        glBindTexture(GL_TEXTURE_2D, t->color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, want.x, want.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // There is only one level, so the default mipmapped filter would leave the texture
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &t->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("the radial blur target is incomplete; blur is off");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            ReleaseTargets();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size = want;
    return true;
}

void RadialBlurPass::BuildRing(glm::vec2 center, float width, glm::vec2 pixels,
                               std::vector<RingVertex>& vertices, std::vector<unsigned short>& indices) {
    vertices.clear();
    indices.clear();
    // Inside `inner` no streak reaches 1.5 pixels in any direction; from `outer` on every
    // streak is at least 4 pixels long and the blurred picture covers the sharp one.
    const float inner = RadiusOf(1.5f, width, std::max(pixels.x, pixels.y));
    // The longer side gives the longest streaks, so it bounds `inner`; the shorter side bounds
    // `outer`. The added 1e-3 keeps the band from collapsing when both searches end at the same
    // radius.
    const float outer = std::max(RadiusOf(4.0f, width, std::min(pixels.x, pixels.y)), inner + 1e-3f);
    // Far enough out that the polygon covers the whole viewport wherever the centre lies.
    const float beyond =
        std::max(outer, glm::length(glm::max(center, 1.0f - center))) / std::cos(3.14159265f / kSegments) +
        0.01f;
    // With the centre at 0.5, 0.5 the farthest corner is 0.707 away; dividing by cos(pi / 32) and
    // adding the margin gives a `beyond` of about 0.72, unless `outer` is larger.
    float radii[kSteps + 2];
    for (int i = 0; i <= kSteps; ++i) radii[i] = inner + (outer - inner) * static_cast<float>(i) / kSteps;
    radii[kSteps + 1] = beyond;
    const int rings = kSteps + 2;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / kSegments;
            const glm::vec2 d = glm::vec2(std::cos(a), std::sin(a)) * radii[r];
            // Alpha is worked out per vertex because in a viewport that is not square, equal uv
            // radii give different streak lengths.
            vertices.push_back({center + d, r == rings - 1 ? 1.0f : Alpha(d, width, pixels)});
        }
    // Bands are written from the inside out, so the opaque outermost one comes last; Draw splits
    // the index list there.
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // Segment 32 wraps to 0 and closes the ring. The 8 x 32 = 256 vertices fit 16-bit
            // indices.
            const auto at = [&](int ring, int seg) {
                return static_cast<unsigned short>(ring * kSegments + (seg % kSegments));
            };
            indices.insert(indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s),
                                           at(r + 1, s + 1), at(r, s + 1)});
        }
}

void RadialBlurPass::Draw(const PostProcessMaterial& m, int x, int y, int w, int h, GLuint target) {
    // A 720 x 1280 viewport gives 180 x 320; the minimum of 1 keeps tiny viewports from asking for
    // an empty texture.
    const glm::ivec2 small{std::max(1, w / kScale), std::max(1, h / kScale)};
    if (!EnsureTargets(small)) {
        // EnsureTargets leaves framebuffer 0 bound when it fails.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        return;
    }
    // The scissor would also clip the blit below, and blending would mix the blur with the
    // target's old contents.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shrunk.fbo);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, small.x, small.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    const glm::vec2 center(m.GetFloat("_BlurCenterX", 0.5f), m.GetFloat("_BlurCenterY", 0.5f));
    const float width = m.GetFloat("_BlurWidth");

    glBindFramebuffer(GL_FRAMEBUFFER, blurred.fbo);
    glViewport(0, 0, small.x, small.y);
    glUseProgram(blur.Id());
    glUniform2fv(blur.Uniform("uCenter"), 1, glm::value_ptr(center));
    glUniform1f(blur.Uniform("uWidth"), width);
    glUniform1i(blur.Uniform("uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shrunk.color);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Takes the full viewport size, not the small one, because the streak thresholds are in screen
    // pixels.
    BuildRing(center, width, glm::vec2(w, h), ring, ringIndices);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(composite.Id());
    glUniform1i(composite.Uniform("uBlurred"), 0);
    glBindTexture(GL_TEXTURE_2D, blurred.color);
    glBindVertexArray(ringVao);
    glBindBuffer(GL_ARRAY_BUFFER, ringVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ring.size() * sizeof(RingVertex)), ring.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ringIndices.size() * sizeof(unsigned short)), ringIndices.data(),
                 GL_STREAM_DRAW);
    // The band where streaks fade in blends; beyond it the blurred picture simply replaces the
    // sharp one, which spares reading the frame back.
    const GLsizei fading = kSteps * kSegments * 6;
    // The six fading bands take 6 x 32 x 6 = 1152 indices; the remaining 192 are the outermost
    // band, drawn without blending from byte offset 2304.
    glDrawElements(GL_TRIANGLES, fading, GL_UNSIGNED_SHORT, nullptr);
    glDisable(GL_BLEND);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ringIndices.size()) - fading, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(fading * sizeof(unsigned short)));
    glBindVertexArray(0);
    // The blur triangle and the two parts of the ring; the blit is not counted.
    stats.drawCalls += 3;
}

}  // namespace engine::gles
