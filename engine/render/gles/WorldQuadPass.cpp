/*
 * Draws the translucent quads of a scene for one camera: blob shadows first, then particles,
 * trails and billboards sorted together from far to near. Each kind is reduced to four world-space
 * corners, a uv rectangle and a premultiplied colour, and handed to the shared QuadBatch. The
 * batch may draw at any Add, so Draw sets program and blend state before the first quad and
 * flushes before it restores them.
 */
#include "engine/render/gles/WorldQuadPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Trail.h"
#include "engine/render/gles/QuadBatch.h"
#include "engine/render/gles/Shaders.h"
#include "engine/scene/Node.h"

namespace engine::gles {

WorldQuadPass::WorldQuadPass(SpriteStore& s, QuadBatch& b) : store(s), batch(b) {
    program.Build("world quad", kWorldQuadVertex, kTexturedQuadFragment);
    glUseProgram(program.Id());
    // A sampler uniform stays with its program, so setting it once to texture unit 0 is enough.
    glUniform1i(program.Uniform("uTexture"), 0);
    glUseProgram(0);
}

// Corners run top left, top right, bottom right, bottom left as seen along the half axes. The axes
// are half extents, so callers pass half the width and height.
void WorldQuadPass::AddQuad(const glm::vec3& center, const glm::vec3& halfRight, const glm::vec3& halfUp,
                            const SpriteRef& ref, const glm::vec4& color) {
    const glm::vec3 corners[4] = {center - halfRight + halfUp, center + halfRight + halfUp,
                                  center + halfRight - halfUp, center - halfRight - halfUp};
    batch.Add(corners, ref.uv, color, ref.texture);
}

// Expects the items to be collected already and reads the camera's axes from its node. It leaves
// depth writes on and blending off, while the depth test stays enabled and the program bound.
void WorldQuadPass::Draw(const SceneItems& items, const CameraView& view, RenderFeatures features) {
    const uint32_t mask = view.mask;
    const glm::vec3 eye = view.eye;
    const glm::vec3 camRight = view.node->Right(), camUp = view.node->Up();
    // Quads may be drawn as soon as they are added (another texture follows): state first.
    glUseProgram(program.Id());
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glEnable(GL_DEPTH_TEST);
    // Quads are still hidden by nearer geometry in the depth buffer but do not write to it, so one
    // translucent quad never cuts a hole in another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Result = source + target * (1 - alpha). A black shadow of opacity 0.4 turns 0.5 into 0.3,
    // and a colour with alpha 0 is simply added.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Shadows lie on the ground under everything else.
    if (features.blobShadows) {
        const SpriteRef blob = store.Sprite("#blob");
        for (const auto& [s, node] : items.shadows) {
            if (!InMask(mask, node->Layer())) continue;
            glm::vec3 right = node->Right(), fwd = node->Forward();
            right.y = 0;
            fwd.y = 0;
            // A node tipped so that an axis points straight up or down has nothing left of it once
            // flattened, and normalizing that would give NaN. World axes stand in.
            if (glm::length(right) < 1e-3f || glm::length(fwd) < 1e-3f) {
                right = {1, 0, 0};
                fwd = {0, 0, 1};
            }
            const glm::vec3 c = node->Position() + glm::vec3(0, s->groundOffset, 0);
            AddQuad(c, glm::normalize(right) * (s->size.x * 0.5f), glm::normalize(fwd) * (s->size.y * 0.5f),
                    blob, {0, 0, 0, s->opacity});
        }
    }
    // Effects far to near, so covering ones overlap correctly.
    struct Effect {
        float distance;
        // 0 is a ParticleSystem, 1 a Trail, 2 a Billboard. It decides which type `item` is cast
        // back to, so the pushes below and the drawing loop must agree.
        int kind;
        const void* item;
        const Node* node;
    };
    // Sorting goes by the node's distance, so a particle system or trail moves as one unit; its
    // own quads keep their list order.
    std::vector<Effect> effects;
    for (const auto& [p, node] : items.particles)
        if (InMask(mask, node->Layer())) effects.push_back({glm::length(node->Position() - eye), 0, p, node});
    if (features.trails)
        for (const auto& [t, node] : items.trails)
            if (InMask(mask, node->Layer()))
                effects.push_back({glm::length(node->Position() - eye), 1, t, node});
    for (const auto& [b, node] : items.billboards)
        if (InMask(mask, node->Layer())) effects.push_back({glm::length(node->Position() - eye), 2, b, node});
    std::sort(effects.begin(), effects.end(),
              [](const Effect& a, const Effect& b) { return a.distance > b.distance; });

    // Both refs are held across the loop although a billboard may make the store clear its top
    // side. That works because the built-in shapes return to the same texels.
    const SpriteRef dot = store.Sprite("#dot");
    const SpriteRef white = store.White();
    FrameStats& stats = batch.Stats();
    for (const Effect& e : effects) {
        if (e.kind == 0) {
            const auto& ps = *static_cast<const ParticleSystem*>(e.item);
            const auto& list = ps.Particles();
            const glm::mat4& world = e.node->LocalToWorld();
            // A stride of 2 over five particles draws 0, 2 and 4. It must be at least 1, or the
            // loop would not end.
            for (size_t i = 0; i < list.size(); i += static_cast<size_t>(features.particleStride)) {
                const auto& p = list[i];
                const glm::vec3 at =
                    ps.worldSpace ? p.position : glm::vec3(world * glm::vec4(p.position, 1.0f));
                const float half = ps.SizeOf(p) * 0.5f;
                AddQuad(at, camRight * half, camUp * half, dot, Premultiplied(ps.ColorOf(p), ps.additive));
                stats.particles++;
            }
        } else if (e.kind == 1) {
            AddTrail(*static_cast<const Trail*>(e.item), *e.node, eye, white);
        } else {
            AddBillboard(*static_cast<const Billboard*>(e.item), *e.node, camRight, camUp);
        }
    }
    // The last quads need the state set above, so they go out before it changes.
    batch.Flush();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Builds a ribbon with one quad between each pair of neighbouring samples; fewer than two samples
// draw nothing. Width and colour follow a sample's age as a share of the trail's lifetime.
void WorldQuadPass::AddTrail(const Trail& trail, const Node& node, const glm::vec3& eye,
                             const SpriteRef& white) {
    const auto& pts = trail.Points();
    struct Sample {
        glm::vec3 position, right;
        float age;
    };
    std::vector<Sample> samples;
    samples.reserve(pts.size() + 1);
    for (const auto& p : pts) samples.push_back({p.position, p.right, trail.Now() - p.birth});
    // A sample of age 0 at the node's present position joins the ribbon to the moving object.
    if (trail.emitting) samples.push_back({node.Position(), glm::vec3(node.LocalToWorld()[0]), 0.0f});
    // Keeps the division by life defined when the trail's time is 0.
    const float life = std::max(trail.time, 1e-3f);
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        glm::vec3 edge[2][2];
        glm::vec4 color[2];
        for (int k = 0; k < 2; ++k) {
            const Sample& s = samples[i + k];
            const float t = std::clamp(s.age / life, 0.0f, 1.0f);
            // From 0.4 to 0, a sample a quarter through its life is 0.3 wide.
            const float width = trail.startWidth + (trail.endWidth - trail.startWidth) * t;
            glm::vec3 side;
            if (trail.alignToGround) {
                side = glm::length(s.right) > 1e-4f ? glm::normalize(s.right) : glm::vec3(1, 0, 0);
            } else {
                const glm::vec3 along = samples[i + 1].position - samples[i].position;
                // Perpendicular to both the segment and the line to the eye, so the ribbon turns
                // its flat side to the camera. The product vanishes when the points coincide or
                // the eye looks along the segment, hence the fallback.
                side = glm::cross(along, eye - s.position);
                side = glm::length(side) > 1e-5f ? glm::normalize(side) : glm::vec3(1, 0, 0);
            }
            edge[k][0] = s.position - side * (width * 0.5f);
            edge[k][1] = s.position + side * (width * 0.5f);
            color[k] = Premultiplied(trail.color.Evaluate(t), trail.additive);
        }
        // One quad per segment, coloured by its older end (quads carry one colour).
        const glm::vec3 corners[4] = {edge[1][0], edge[1][1], edge[0][1], edge[0][0]};
        // The colour is the mean of both ends: alphas of 0.8 and 0.4 give 0.6 for the whole
        // segment.
        batch.Add(corners, white.uv, (color[0] + color[1]) * 0.5f, white.texture);
    }
}

// A sprite takes precedence over a text, and with neither nothing is drawn. Sprites are stretched
// to the billboard's size.
void WorldQuadPass::AddBillboard(const Billboard& b, const Node& node, const glm::vec3& camRight,
                                 const glm::vec3& camUp) {
    SpriteRef ref;
    glm::vec2 size = b.size;
    if (!b.sprite.empty()) {
        ref = store.Sprite(b.sprite);
    } else if (!b.text.empty()) {
        ref = store.Text(b.text, b.font, static_cast<int>(std::lround(b.fontSize)), 0);
        // Text keeps its proportions by deriving the width from the height: a 200 x 50 picture at
        // height 0.5 becomes 2 wide. A failed text has height 0 and skips the division.
        if (ref.height > 0) size.x = size.y * static_cast<float>(ref.width) / static_cast<float>(ref.height);
    } else {
        return;
    }
    glm::vec3 right = camRight, up = camUp;
    // Stands vertically and turns only about the y axis, so a camera looking down does not tilt
    // it.
    if (b.upright) {
        right.y = 0;
        right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1, 0, 0);
        up = {0, 1, 0};
    }
    AddQuad(node.Position(), right * (size.x * 0.5f), up * (size.y * 0.5f), ref,
            Premultiplied(b.color, false));
}

}  // namespace engine::gles
