/*
 * Draws the meshes one camera sees, opaque ones first and transparent ones over them. Draw culls
 * the scene's items, gathers opaque ones that share mesh and material into instanced groups, and
 * passes each group through Upload and DrawInstances. Upload keeps a GPU copy per mesh and
 * refreshes it when the mesh's version changes, while PruneMeshes frees copies whose mesh is gone.
 * DrawInstances picks a shader variant from the material, and Use binds it and sends the camera's
 * values once per variant. Those values must be in `shared`, and `cameraNumber` raised, before the
 * first draw of a camera.
 */
#include "engine/render/gles/MeshPass.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles/Shaders.h"
#include "engine/render/gles/SpriteStore.h"
#include "engine/scene/Node.h"

namespace engine::gles {

MeshPass::MeshPass(SpriteStore& s, FrameStats& frameStats) : store(s), stats(frameStats) {
    // The variant with every feature compiles every line, so a broken source fails here.
    Build(kVariants - 1);
    glGenBuffers(1, &instanceBuffer);
}

// The deletions are GL calls, so the context that made these objects must still be current here.
MeshPass::~MeshPass() {
    for (auto& [id, m] : meshes) Release(m);
    glDeleteBuffers(1, &instanceBuffer);
}

// Programs are compiled on first use and kept, one for each combination of feature bits. The bits
// become defines in front of a common source.
GlProgram& MeshPass::Build(unsigned variant) {
    auto& program = programs[variant];
    if (program) return *program;
    // GLSL ES requires the version line to come first, so the defines follow it.
    std::string defines = "#version 300 es\n";
    if (variant & kLit) defines += "#define LIT\n";
    if (variant & kTextured) defines += "#define TEXTURED\n";
    if (variant & kSpecular) defines += "#define SPECULAR\n";
    if (variant & kFog) defines += "#define FOG\n";
    auto built = std::make_unique<GlProgram>();
    built->Build(("lit " + std::to_string(variant)).c_str(), (defines + kLitVertex).c_str(),
                 (defines + kLitFragment).c_str());
    if (variant & kTextured) {
        // This changes the bound program without touching `current`. Use stays right because it
        // compares after Build, and a program just built cannot be the one remembered there.
        glUseProgram(built->Id());
        glUniform1i(built->Uniform("uTexture"), 0);
    }
    // The slot is filled only after the build succeeds; when it throws, the slot stays empty
    // instead of holding a half-made program.
    program = std::move(built);
    return *program;
}

// Makes the variant current, with this camera's shared uniforms.
GlProgram& MeshPass::Use(unsigned variant) {
    GlProgram& p = Build(variant);
    if (current != &p) glUseProgram(p.Id());
    current = &p;
    // Uniform values stay with their program while others are bound, so each variant needs the
    // camera's values only once per camera.
    if (sharedOf[variant] == cameraNumber) return p;
    sharedOf[variant] = cameraNumber;
    const Shared& l = shared;
    glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(l.viewProjection));
    glUniform3fv(p.Uniform("uCameraPosition"), 1, glm::value_ptr(l.eye));
    glUniform3fv(p.Uniform("uToLight"), 1, glm::value_ptr(l.toLight));
    glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(l.lightColor));
    glUniform3fv(p.Uniform("uSky"), 1, glm::value_ptr(l.sky));
    glUniform3fv(p.Uniform("uGround"), 1, glm::value_ptr(l.ground));
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(l.fogColor));
    glUniform2fv(p.Uniform("uFogRamp"), 1, glm::value_ptr(l.fogRamp));
    return p;
}

void MeshPass::Release(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
}

MeshPass::GpuMesh* MeshPass::Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes[mesh->Id()];
    // A matching version means the buffers are current. Otherwise the same GL objects are
    // refilled, and they are created only for a mesh not seen before.
    if (g.vao && g.version == mesh->Version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // The cache does not keep the mesh alive; PruneMeshes relies on this to notice when its last
    // owner lets go.
    g.mesh = mesh;
    g.version = mesh->Version();
    const MeshData& d = mesh->Data();
    std::vector<float> v;
    // Twelve floats per vertex: position 3, normal 3, uv 2 and colour 4.
    v.reserve(d.VertexCount() * 12);
    for (size_t i = 0; i < d.VertexCount(); ++i) {
        const glm::vec3 p = d.positions[i];
        // Missing attributes get neutral values: a normal pointing up, a zero uv and white, which
        // leaves the colour unchanged when multiplied.
        const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < d.uvs.size() ? d.uvs[i] : glm::vec2(0.0f);
        const glm::vec4 c = i < d.colors.size() ? d.colors[i] : glm::vec4(1.0f);
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is recorded in the bound vertex array, so the array has to be bound
    // before this line.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const GLint sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    // The attributes start at bytes 0, 12, 24 and 32 of a 48 byte vertex. They take locations 0 to
    // 3, and the instance data follows from 4.
    for (GLuint at = 0; at < 4; ++at) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, sizes[at], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[at]) * sizeof(float);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(d.indices.size());
    return &g;
}

void MeshPass::PruneMeshes() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.mesh.expired()) {
            Release(it->second);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshPass::DrawInstances(GpuMesh& g, const Material& m, bool fog, const Instance* instances,
                             size_t count) {
    const GLuint texture = m.texture.empty() ? 0 : store.MeshTexture(m.texture);
    // Features the material does not use are left out of the program altogether, so the pixels do
    // not pay for them.
    unsigned variant = 0;
    if (m.lit) variant |= kLit;
    if (texture) variant |= kTextured;
    if (m.lit && m.specular > 0.01f) variant |= kSpecular;  // matte ground and road skip it
    if (fog) variant |= kFog;
    GlProgram& p = Use(variant);
    glUniform4fv(p.Uniform("uColor"), 1, glm::value_ptr(m.color));
    glUniform1f(p.Uniform("uUseVertexColor"), m.useVertexColor ? 1.0f : 0.0f);
    if (variant & kSpecular) {
        glUniform1f(p.Uniform("uSpecular"), m.specular);
        glUniform1f(p.Uniform("uShininess"), m.shininess);
    }
    if (texture) {
        glUniform2fv(p.Uniform("uTextureOffset"), 1, glm::value_ptr(m.textureOffset));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The buffer is shared by all groups and given new contents for each draw. Replacing the whole
    // store lets the driver keep the old one for draws still waiting to run.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances,
                 GL_STREAM_DRAW);
    // An instance is read as five vec4 at locations 4 to 8, the four columns of the world matrix
    // and then the tint, so its layout must stay packed in that order. The divisor of 1 advances
    // them once per copy instead of once per vertex.
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(i * sizeof(glm::vec4)));
        glVertexAttribDivisor(4 + i, 1);
    }
    // When only preparing, a single triangle of one copy is drawn: the uploads and the program
    // build still happen, with next to no drawing.
    const GLsizei indices = prepareOnly ? std::min<GLsizei>(g.indexCount, 3) : g.indexCount;
    const GLsizei copies = prepareOnly ? 1 : static_cast<GLsizei>(count);
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, copies);
    glBindVertexArray(0);
    stats.drawCalls++;
    stats.meshInstances += copies;
    stats.triangles += indices / 3 * copies;
}

void MeshPass::Draw(const SceneItems& items, const CameraView& view, const Frustum& frustum) {
    struct Group {
        const MeshRenderer* first = nullptr;
        std::vector<std::pair<float, Instance>> instances;  // with their distance to the eye
        float nearest = 0;
        bool background = false;  // its bounds hold the eye: ground, sky domes
    };
    std::map<std::pair<uint64_t, const Material*>, Group> opaque;
    std::vector<std::pair<float, const SceneItems::MeshItem*>> transparent;
    static const Material kDefault;
    for (const auto& item : items.meshes) {
        if (!InMask(view.mask, item.layer)) continue;
        const Mesh& mesh = *item.renderer->mesh;
        const glm::vec3 center = glm::vec3(item.world * glm::vec4(mesh.BoundsCenter(), 1.0f));
        // The longest axis scales the bounding sphere, so it still encloses the mesh under uneven
        // scaling: radius 2 with scales 1, 3 and 2 becomes 6.
        const float scale =
            std::max({glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[1])),
                      glm::length(glm::vec3(item.world[2]))});
        const float radius = mesh.BoundsRadius() * scale;
        if (!frustum.Sees(center, radius)) continue;
        const Material* material = item.renderer->material ? item.renderer->material.get() : &kDefault;
        const float distance = glm::length(center - view.eye);
        if (material->transparent) {
            transparent.push_back({distance, &item});
            continue;
        }
        // The tint travels with each instance, so differently tinted copies still share one draw.
        auto& group = opaque[{mesh.Id(), material}];
        if (!group.first) group.first = item.renderer;
        // One copy whose sphere holds the eye is enough to move the whole group to the back of the
        // order.
        group.background |= radius > distance;
        group.instances.push_back({distance, {item.world, item.renderer->tint}});
    }
    if (opaque.empty() && transparent.empty()) return;

    // Near to far, with what surrounds the eye last: hidden pixels then fail the depth test
    // before they are shaded, and shading is nearly all a software rasteriser's time.
    std::vector<Group*> order;
    order.reserve(opaque.size());
    for (auto& [key, group] : opaque) {
        std::sort(group.instances.begin(), group.instances.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // A group is created only when an instance is added to it, so front() exists.
        group.nearest = group.instances.front().first;
        order.push_back(&group);
    }
    std::stable_sort(order.begin(), order.end(), [](const Group* a, const Group* b) {
        if (a->background != b->background) return b->background;
        return a->nearest < b->nearest;
    });

    const Camera& camera = *view.camera;
    Light fallback;
    const Light& light = items.light ? *items.light : fallback;
    const glm::vec3 dir =
        items.lightNode ? items.lightNode->Forward() : glm::normalize(glm::vec3(0.3f, -1, 0.5f));
    shared.viewProjection = view.viewProjection;
    shared.eye = view.eye;
    // Forward is the way the light travels, so it is negated to point from a surface towards the
    // light.
    shared.toLight = -dir;
    shared.lightColor = glm::vec3(light.color) * light.intensity;
    shared.sky = glm::vec3(light.ambientSky);
    shared.ground = glm::vec3(light.ambientGround);
    shared.fogColor = glm::vec3(camera.fogColor);
    const float fogSpan = std::max(camera.fogEnd - camera.fogStart, 0.001f);
    // With this pair, distance * x + y runs from 0 at fogStart to 1 at fogEnd. Fog from 50 to 150
    // gives (0.01, -0.5), so distance 100 yields 0.5. The lower limit on the span avoids dividing
    // by zero.
    shared.fogRamp = {1.0f / fogSpan, -camera.fogStart / fogSpan};
    // The new number makes the values held by every variant stale, so each is refreshed on its
    // next use.
    ++cameraNumber;
    // Other code may have bound a program since the last call, so the remembered one cannot be
    // relied on.
    current = nullptr;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // outside faces wind clockwise in our left-handed world
    std::vector<Instance> instances;
    for (Group* group : order) {
        const Material& m = group->first->material ? *group->first->material : kDefault;
        instances.clear();
        for (const auto& [distance, instance] : group->instances) instances.push_back(instance);
        DrawInstances(*Upload(group->first->mesh), m, camera.fog && m.fog, instances.data(),
                      instances.size());
    }
    if (!transparent.empty()) {
        // Blending depends on order, so these go far to near and one at a time; grouping them by
        // mesh would break the order.
        std::sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The depth test stays on, so opaque surfaces in front still hide these, but without depth
        // writes they do not hide each other.
        glDepthMask(GL_FALSE);
        for (auto& [distance, item] : transparent) {
            // Items without a material of their own use kDefault in the sorting above, so this
            // dereference depends on kDefault staying opaque.
            const Material& m = *item->renderer->material;
            const Instance one{item->world, item->renderer->tint};
            DrawInstances(*Upload(item->renderer->mesh), m, camera.fog && m.fog, &one, 1);
        }
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
    glUseProgram(0);
    current = nullptr;
}

}  // namespace engine::gles
