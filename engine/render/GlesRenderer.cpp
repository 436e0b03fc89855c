#include "engine/render/GlesRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include "engine/render/gles/GlApi.h"

#include "engine/core/Log.h"
#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/Trail.h"
#include "engine/render/gles/GlProgram.h"
#include "engine/render/gles/QuadBatch.h"
#include "engine/render/gles/Shaders.h"
#include "engine/render/gles/SpriteStore.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

using gles::QuadBatch;
using gles::SpriteRef;

namespace {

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

// What one scene walk found.
struct SceneItems {
    struct CameraItem {
        const Camera* camera;
        const Node* node;
        const PostProcessPass* pass;
    };
    struct MeshItem {
        const MeshRenderer* renderer;
        glm::mat4 world;
        int layer;
    };
    template <class T>
    struct Of {
        const T* item;
        const Node* node;
    };
    std::vector<CameraItem> cameras;
    const Light* light = nullptr;
    const Node* lightNode = nullptr;
    std::vector<MeshItem> meshes;
    std::vector<Of<BlobShadow>> shadows;
    std::vector<Of<ParticleSystem>> particles;
    std::vector<Of<Trail>> trails;
    std::vector<Of<Billboard>> billboards;

    void Collect(const Node& node) {
        if (!node.ActiveSelf()) return;
        for (const auto& a : node.Attachments()) {
            const Node::Attachment* p = a.get();
            if (auto* c = dynamic_cast<const Camera*>(p)) {
                if (c->enabled) cameras.push_back({c, &node, node.Get<PostProcessPass>()});
            } else if (auto* m = dynamic_cast<const MeshRenderer*>(p)) {
                if (m->enabled && m->mesh && !m->mesh->Data().Empty())
                    meshes.push_back({m, node.LocalToWorld(), node.Layer()});
            } else if (auto* l = dynamic_cast<const Light*>(p)) {
                if (l->enabled && !light) {
                    light = l;
                    lightNode = &node;
                }
            } else if (auto* s = dynamic_cast<const BlobShadow*>(p)) {
                if (s->enabled) shadows.push_back({s, &node});
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(p)) {
                if (ps->ParticleCount() > 0) particles.push_back({ps, &node});
            } else if (auto* t = dynamic_cast<const Trail*>(p)) {
                if (!t->Points().empty()) trails.push_back({t, &node});
            } else if (auto* b = dynamic_cast<const Billboard*>(p)) {
                if (b->enabled) billboards.push_back({b, &node});
            }
        }
        for (const auto& child : node.Children()) Collect(*child);
    }
};

// Features of a lit program variant, one define each.
enum LitFeature : unsigned { kLit = 1, kTextured = 2, kSpecular = 4, kFog = 8, kLitVariants = 16 };

// What every lit draw of one camera shares.
struct LitPass {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f}, toLight{0.0f}, lightColor{0.0f}, sky{0.0f}, ground{0.0f}, fogColor{0.0f};
    glm::vec2 fogRamp{0.0f};
};

bool InMask(uint32_t mask, int layer) { return layer < 0 || layer > 31 || (mask >> layer) & 1u; }

glm::vec4 Premultiplied(const glm::vec4& c, bool additive) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, additive ? 0.0f : c.a};
}

// Six planes of a view-projection matrix, for sphere tests.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Sees(const glm::vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

}  // namespace

struct GlesRenderer::Impl {
    GlesRenderer& self;
    std::array<std::unique_ptr<gles::GlProgram>, kLitVariants> lit;
    std::array<long, kLitVariants> litPassOf{};  // the pass whose uniforms each variant holds
    LitPass litPass;
    long litPassNumber = 0;
    gles::GlProgram* litProgram = nullptr;
    gles::GlProgram quad, blur, blurComposite;
    std::unique_ptr<QuadBatch> batch;
    std::unique_ptr<gles::SpriteStore> store;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    GLuint instanceBuffer = 0;
    GLuint emptyVao = 0;
    // The radial blur works at half resolution: the camera's picture shrunk, then blurred.
    struct Target {
        GLuint fbo = 0, color = 0;
    };
    Target shrunk, blurred;
    glm::ivec2 blurSize{0};
    GLuint boundOwn = 0;
    glm::vec4 clip{0.0f};
    long frame = 0;

    Impl(GlesRenderer& r, std::string root) : self(r) {
        // The variant with every feature compiles every line, so a broken source fails here.
        BuildLit(kLitVariants - 1);
        quad.Build("quad", gles::kQuadVertex, gles::kQuadFragment);
        blur.Build("radial blur", gles::kFullScreenVertex, gles::kRadialBlurFragment);
        blurComposite.Build("radial blur composite", gles::kFullScreenVertex,
                            gles::kRadialBlurCompositeFragment);
        batch = std::make_unique<QuadBatch>();
        store = std::make_unique<gles::SpriteStore>(std::move(root), [this] { FlushQuads(); });
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &emptyVao);
        glUseProgram(quad.Id());
        glUniform1i(quad.Uniform("uSprites"), 0);
        glUniform1i(quad.Uniform("uText"), 1);
        glUniform1i(quad.Uniform("uOwn"), 2);
        glUseProgram(0);
    }

    ~Impl() {
        for (auto& [id, m] : meshes) Release(m);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &emptyVao);
        ReleaseBlurTargets();
    }

    gles::GlProgram& BuildLit(unsigned variant) {
        auto& program = lit[variant];
        if (program) return *program;
        std::string defines = "#version 300 es\n";
        if (variant & kLit) defines += "#define LIT\n";
        if (variant & kTextured) defines += "#define TEXTURED\n";
        if (variant & kSpecular) defines += "#define SPECULAR\n";
        if (variant & kFog) defines += "#define FOG\n";
        auto built = std::make_unique<gles::GlProgram>();
        built->Build(("lit " + std::to_string(variant)).c_str(), (defines + gles::kLitVertex).c_str(),
                     (defines + gles::kLitFragment).c_str());
        if (variant & kTextured) {
            glUseProgram(built->Id());
            glUniform1i(built->Uniform("uTexture"), 0);
        }
        program = std::move(built);
        return *program;
    }

    // Makes the variant current, with this camera's shared uniforms.
    gles::GlProgram& UseLit(unsigned variant) {
        gles::GlProgram& p = BuildLit(variant);
        if (litProgram != &p) glUseProgram(p.Id());
        litProgram = &p;
        if (litPassOf[variant] == litPassNumber) return p;
        litPassOf[variant] = litPassNumber;
        const LitPass& l = litPass;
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

    static void Release(GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }

    void ReleaseBlurTargets() {
        for (Target* t : {&shrunk, &blurred}) {
            if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
            if (t->color) glDeleteTextures(1, &t->color);
            *t = {};
        }
        blurSize = {0, 0};
    }

    // False when the targets cannot be made (the blur is then skipped).
    bool EnsureBlurTargets(glm::ivec2 size) {
        if (shrunk.fbo && blurSize == size) return true;
        ReleaseBlurTargets();
        for (Target* t : {&shrunk, &blurred}) {
            glGenTextures(1, &t->color);
            glBindTexture(GL_TEXTURE_2D, t->color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
                ReleaseBlurTargets();
                return false;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        blurSize = size;
        return true;
    }

    // Streaks the camera's finished picture towards the blur centre: the picture is shrunk to
    // half size and blurred there (a quarter of the pixels, eight taps each), then laid over the
    // sharp picture, fading in only where the streaks are long enough to show, so the centre
    // keeps its full detail.
    void DrawRadialBlur(const PostProcessMaterial& m, int x, int y, int w, int h) {
        const glm::ivec2 half{std::max(1, w / 2), std::max(1, h / 2)};
        if (!EnsureBlurTargets(half)) return;
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shrunk.fbo);
        glBlitFramebuffer(x, y, x + w, y + h, 0, 0, half.x, half.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        const glm::vec2 center(m.GetFloat("_BlurCenterX", 0.5f), m.GetFloat("_BlurCenterY", 0.5f));
        const float width = m.GetFloat("_BlurWidth");

        glBindFramebuffer(GL_FRAMEBUFFER, blurred.fbo);
        glViewport(0, 0, half.x, half.y);
        glUseProgram(blur.Id());
        glUniform2fv(blur.Uniform("uCenter"), 1, glm::value_ptr(center));
        glUniform1f(blur.Uniform("uWidth"), width);
        glUniform1i(blur.Uniform("uScene"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shrunk.color);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(x, y, w, h);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(blurComposite.Id());
        glUniform2fv(blurComposite.Uniform("uCenter"), 1, glm::value_ptr(center));
        glUniform1f(blurComposite.Uniform("uWidth"), width);
        glUniform2f(blurComposite.Uniform("uPixels"), static_cast<float>(w), static_cast<float>(h));
        glUniform1i(blurComposite.Uniform("uBlurred"), 0);
        glBindTexture(GL_TEXTURE_2D, blurred.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        self.stats.drawCalls += 2;
    }

    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh) {
        GpuMesh& g = meshes[mesh->Id()];
        if (g.vao && g.version == mesh->Version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        g.mesh = mesh;
        g.version = mesh->Version();
        const MeshData& d = mesh->Data();
        std::vector<float> v;
        v.reserve(d.VertexCount() * 12);
        for (size_t i = 0; i < d.VertexCount(); ++i) {
            const glm::vec3 p = d.positions[i];
            const glm::vec3 n = i < d.normals.size() ? d.normals[i] : glm::vec3(0, 1, 0);
            const glm::vec2 uv = i < d.uvs.size() ? d.uvs[i] : glm::vec2(0.0f);
            const glm::vec4 c = i < d.colors.size() ? d.colors[i] : glm::vec4(1.0f);
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 12 * sizeof(float);
        const GLint sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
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

    // Meshes whose last user is gone give their buffers back.
    void PruneMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.mesh.expired()) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    void DrawInstances(GpuMesh& g, const Material& m, bool fog, const Instance* instances, size_t count) {
        const GLuint texture = m.texture.empty() ? 0 : store->MeshTexture(m.texture);
        unsigned variant = 0;
        if (m.lit) variant |= kLit;
        if (texture) variant |= kTextured;
        if (m.lit && m.specular > 0.01f) variant |= kSpecular;  // matte ground and road skip it
        if (fog) variant |= kFog;
        gles::GlProgram& p = UseLit(variant);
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
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances,
                     GL_STREAM_DRAW);
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(4 + i);
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(i * sizeof(glm::vec4)));
            glVertexAttribDivisor(4 + i, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        glBindVertexArray(0);
        self.stats.drawCalls++;
        self.stats.meshInstances += static_cast<int>(count);
        self.stats.triangles += g.indexCount / 3 * static_cast<int>(count);
    }

    void FlushQuads() {
        if (batch->Empty()) return;
        store->Prepare();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, store->SpriteAtlas());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, store->TextAtlas());
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, boundOwn);
        glActiveTexture(GL_TEXTURE0);
        self.stats.drawCalls += batch->Flush();
    }

    void UseOwn(const SpriteRef& ref) {
        if (ref.slot != QuadBatch::Own || ref.texture == boundOwn) return;
        FlushQuads();
        boundOwn = ref.texture;
    }

    // --- scene ---

    void DrawCamera(const SceneItems& items, const SceneItems::CameraItem& cam, RenderFeatures features) {
        const glm::ivec2 size = self.frameSize;
        const glm::vec4 vp = cam.camera->viewport;
        const int x = static_cast<int>(std::lround(vp.x * size.x)),
                  y = static_cast<int>(std::lround(vp.y * size.y));
        const int w = std::max(1, static_cast<int>(std::lround(vp.z * size.x)));
        const int h = std::max(1, static_cast<int>(std::lround(vp.w * size.y)));
        const bool blurred = features.radialBlur && cam.pass && cam.pass->enabled && cam.pass->material &&
                             cam.pass->material->shader == "RadialBlur" &&
                             cam.pass->material->GetFloat("_BlurWidth") > 0.0001f;
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        if (cam.camera->clear == Camera::Clear::ColorAndDepth) {
            const glm::vec4 c = cam.camera->clearColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.camera->clear == Camera::Clear::DepthOnly) {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        }

        const glm::mat4 view = cam.camera->View(*cam.node);
        const glm::mat4 viewProj =
            cam.camera->Projection(static_cast<float>(w) / static_cast<float>(h)) * view;
        const glm::vec3 eye = cam.node->Position();
        const Frustum frustum(viewProj);
        const uint32_t mask = cam.camera->cullingMask;

        DrawMeshes(items, *cam.camera, viewProj, eye, frustum, mask);
        DrawWorldQuads(items, *cam.node, viewProj, eye, mask, features);

        if (blurred) DrawRadialBlur(*cam.pass->material, x, y, w, h);
        glDisable(GL_SCISSOR_TEST);
    }

    void DrawMeshes(const SceneItems& items, const Camera& camera, const glm::mat4& viewProj,
                    const glm::vec3& eye, const Frustum& frustum, uint32_t mask) {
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
            if (!InMask(mask, item.layer)) continue;
            const Mesh& mesh = *item.renderer->mesh;
            const glm::vec3 center = glm::vec3(item.world * glm::vec4(mesh.BoundsCenter(), 1.0f));
            const float scale =
                std::max({glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[1])),
                          glm::length(glm::vec3(item.world[2]))});
            const float radius = mesh.BoundsRadius() * scale;
            if (!frustum.Sees(center, radius)) continue;
            const Material* material = item.renderer->material ? item.renderer->material.get() : &kDefault;
            const float distance = glm::length(center - eye);
            if (material->transparent) {
                transparent.push_back({distance, &item});
                continue;
            }
            auto& group = opaque[{mesh.Id(), material}];
            if (!group.first) group.first = item.renderer;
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
            group.nearest = group.instances.front().first;
            order.push_back(&group);
        }
        std::stable_sort(order.begin(), order.end(), [](const Group* a, const Group* b) {
            if (a->background != b->background) return b->background;
            return a->nearest < b->nearest;
        });

        Light fallback;
        const Light& light = items.light ? *items.light : fallback;
        const glm::vec3 dir =
            items.lightNode ? items.lightNode->Forward() : glm::normalize(glm::vec3(0.3f, -1, 0.5f));
        litPass.viewProjection = viewProj;
        litPass.eye = eye;
        litPass.toLight = -dir;
        litPass.lightColor = glm::vec3(light.color) * light.intensity;
        litPass.sky = glm::vec3(light.ambientSky);
        litPass.ground = glm::vec3(light.ambientGround);
        litPass.fogColor = glm::vec3(camera.fogColor);
        const float fogSpan = std::max(camera.fogEnd - camera.fogStart, 0.001f);
        litPass.fogRamp = {1.0f / fogSpan, -camera.fogStart / fogSpan};
        ++litPassNumber;
        litProgram = nullptr;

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
            std::sort(transparent.begin(), transparent.end(),
                      [](auto& a, auto& b) { return a.first > b.first; });
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (auto& [distance, item] : transparent) {
                const Material& m = *item->renderer->material;
                const Instance one{item->world, item->renderer->tint};
                DrawInstances(*Upload(item->renderer->mesh), m, camera.fog && m.fog, &one, 1);
            }
            glDepthMask(GL_TRUE);
        }
        glDisable(GL_CULL_FACE);
        glUseProgram(0);
        litProgram = nullptr;
    }

    void AddWorldQuad(const glm::vec3& center, const glm::vec3& halfRight, const glm::vec3& halfUp,
                      const SpriteRef& ref, const glm::vec4& color) {
        const glm::vec3 corners[4] = {center - halfRight + halfUp, center + halfRight + halfUp,
                                      center + halfRight - halfUp, center - halfRight - halfUp};
        batch->Add(corners, ref.uv, color, ref.slot);
    }

    void DrawWorldQuads(const SceneItems& items, const Node& camNode, const glm::mat4& viewProj,
                        const glm::vec3& eye, uint32_t mask, RenderFeatures features) {
        const glm::vec3 camRight = camNode.Right(), camUp = camNode.Up();
        // Shadows lie on the ground under everything else.
        if (features.blobShadows) {
            const SpriteRef blob = store->Sprite("#blob");
            for (const auto& [s, node] : items.shadows) {
                if (!InMask(mask, node->Layer())) continue;
                glm::vec3 right = node->Right(), fwd = node->Forward();
                right.y = 0;
                fwd.y = 0;
                if (glm::length(right) < 1e-3f || glm::length(fwd) < 1e-3f) {
                    right = {1, 0, 0};
                    fwd = {0, 0, 1};
                }
                const glm::vec3 c = node->Position() + glm::vec3(0, s->groundOffset, 0);
                AddWorldQuad(c, glm::normalize(right) * (s->size.x * 0.5f),
                             glm::normalize(fwd) * (s->size.y * 0.5f), blob, {0, 0, 0, s->opacity});
            }
        }
        // Effects far to near, so covering ones overlap correctly.
        struct Effect {
            float distance;
            int kind;
            const void* item;
            const Node* node;
        };
        std::vector<Effect> effects;
        for (const auto& [p, node] : items.particles)
            if (InMask(mask, node->Layer()))
                effects.push_back({glm::length(node->Position() - eye), 0, p, node});
        if (features.trails)
            for (const auto& [t, node] : items.trails)
                if (InMask(mask, node->Layer()))
                    effects.push_back({glm::length(node->Position() - eye), 1, t, node});
        for (const auto& [b, node] : items.billboards)
            if (InMask(mask, node->Layer()))
                effects.push_back({glm::length(node->Position() - eye), 2, b, node});
        std::sort(effects.begin(), effects.end(),
                  [](const Effect& a, const Effect& b) { return a.distance > b.distance; });

        const SpriteRef dot = store->Sprite("#dot");
        const SpriteRef white = store->White();
        for (const Effect& e : effects) {
            if (e.kind == 0) {
                const auto& ps = *static_cast<const ParticleSystem*>(e.item);
                const auto& list = ps.Particles();
                const glm::mat4& world = e.node->LocalToWorld();
                for (size_t i = 0; i < list.size(); i += static_cast<size_t>(features.particleStride)) {
                    const auto& p = list[i];
                    const glm::vec3 at =
                        ps.worldSpace ? p.position : glm::vec3(world * glm::vec4(p.position, 1.0f));
                    const float half = ps.SizeOf(p) * 0.5f;
                    AddWorldQuad(at, camRight * half, camUp * half, dot,
                                 Premultiplied(ps.ColorOf(p), ps.additive));
                    self.stats.particles++;
                }
            } else if (e.kind == 1) {
                AddTrail(*static_cast<const Trail*>(e.item), *e.node, eye, white);
            } else {
                AddBillboard(*static_cast<const Billboard*>(e.item), *e.node, camRight, camUp);
            }
        }
        if (batch->Empty()) return;
        glUseProgram(quad.Id());
        glUniformMatrix4fv(quad.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        FlushQuads();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void AddTrail(const Trail& trail, const Node& node, const glm::vec3& eye, const SpriteRef& white) {
        const auto& pts = trail.Points();
        struct Sample {
            glm::vec3 position, right;
            float age;
        };
        std::vector<Sample> samples;
        samples.reserve(pts.size() + 1);
        for (const auto& p : pts) samples.push_back({p.position, p.right, trail.Now() - p.birth});
        if (trail.emitting) samples.push_back({node.Position(), glm::vec3(node.LocalToWorld()[0]), 0.0f});
        const float life = std::max(trail.time, 1e-3f);
        for (size_t i = 0; i + 1 < samples.size(); ++i) {
            glm::vec3 edge[2][2];
            glm::vec4 color[2];
            for (int k = 0; k < 2; ++k) {
                const Sample& s = samples[i + k];
                const float t = std::clamp(s.age / life, 0.0f, 1.0f);
                const float width = trail.startWidth + (trail.endWidth - trail.startWidth) * t;
                glm::vec3 side;
                if (trail.alignToGround) {
                    side = glm::length(s.right) > 1e-4f ? glm::normalize(s.right) : glm::vec3(1, 0, 0);
                } else {
                    const glm::vec3 along = samples[i + 1].position - samples[i].position;
                    side = glm::cross(along, eye - s.position);
                    side = glm::length(side) > 1e-5f ? glm::normalize(side) : glm::vec3(1, 0, 0);
                }
                edge[k][0] = s.position - side * (width * 0.5f);
                edge[k][1] = s.position + side * (width * 0.5f);
                color[k] = Premultiplied(trail.color.Evaluate(t), trail.additive);
            }
            // One quad per segment, coloured by its older end (quads carry one colour).
            const glm::vec3 corners[4] = {edge[1][0], edge[1][1], edge[0][1], edge[0][0]};
            batch->Add(corners, white.uv, (color[0] + color[1]) * 0.5f, white.slot);
        }
    }

    void AddBillboard(const Billboard& b, const Node& node, const glm::vec3& camRight,
                      const glm::vec3& camUp) {
        SpriteRef ref;
        glm::vec2 size = b.size;
        if (!b.sprite.empty()) {
            ref = store->Sprite(b.sprite);
        } else if (!b.text.empty()) {
            ref = store->Text(b.text, b.font, static_cast<int>(std::lround(b.fontSize)), 0);
            if (ref.height > 0)
                size.x = size.y * static_cast<float>(ref.width) / static_cast<float>(ref.height);
        } else {
            return;
        }
        UseOwn(ref);
        glm::vec3 right = camRight, up = camUp;
        if (b.upright) {
            right.y = 0;
            right = glm::length(right) > 1e-4f ? glm::normalize(right) : glm::vec3(1, 0, 0);
            up = {0, 1, 0};
        }
        AddWorldQuad(node.Position(), right * (size.x * 0.5f), up * (size.y * 0.5f), ref,
                     Premultiplied(b.color, false));
    }

    // --- interface ---

    void SetClip(const UIDrawCommand& c) {
        const glm::vec4 want = c.clipMax.x > c.clipMin.x && c.clipMax.y > c.clipMin.y
                                   ? glm::vec4(c.clipMin, c.clipMax)
                                   : glm::vec4(0.0f);
        if (want == clip) return;
        FlushQuads();
        clip = want;
        if (clip == glm::vec4(0.0f)) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            const int h = self.frameSize.y;
            glScissor(static_cast<int>(clip.x), h - static_cast<int>(clip.w),
                      static_cast<int>(clip.z - clip.x), static_cast<int>(clip.w - clip.y));
        }
    }

    static glm::vec2 Rotate(glm::vec2 p, glm::vec2 pivot, float cs, float sn) {
        const glm::vec2 d = p - pivot;
        return pivot + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    }

    // A screen rectangle (pixels, y down) with its uv rectangle, turned about the command's pivot.
    void AddScreenQuad(const UIDrawCommand& c, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, const SpriteRef& ref,
                       const glm::vec4& color, glm::vec4 shape, glm::vec4 fill) {
        const glm::vec2 full0 = c.min, full1 = c.max;
        const glm::vec2 center = (full0 + full1) * 0.5f;
        const glm::vec2 pivot = full0 + (full1 - full0) * c.pivot;
        const float r = glm::radians(c.rotationDegrees), cs = std::cos(r), sn = std::sin(r);
        const glm::vec2 pts[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        glm::vec3 corners[4];
        glm::vec2 local[4];
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 p = c.rotationDegrees != 0 ? Rotate(pts[i], pivot, cs, sn) : pts[i];
            corners[i] = {p, 0.0f};
            local[i] = {pts[i].x - center.x, center.y - pts[i].y};
        }
        // Slots from 4 up draw through the grey interface material.
        batch->Add(corners, uv, color, ref.slot + (c.gray ? 4 : 0), shape, fill, local);
        self.stats.uiQuads++;
    }

    void DrawImage(const UIDrawCommand& c) {
        const SpriteRef ref = c.sprite.empty() ? store->White() : store->Sprite(c.sprite);
        UseOwn(ref);
        glm::vec2 lo = c.min, hi = c.max;
        if (c.preserveAspect && ref.width > 0 && ref.height > 0 && !c.sprite.empty()) {
            const glm::vec2 size = hi - lo;
            const float aspect = static_cast<float>(ref.width) / static_cast<float>(ref.height);
            glm::vec2 fit = size;
            if (size.x / std::max(size.y, 1e-3f) > aspect)
                fit.x = size.y * aspect;
            else
                fit.y = size.x / aspect;
            lo = (c.min + c.max) * 0.5f - fit * 0.5f;
            hi = lo + fit;
        }
        glm::vec4 uv = ref.uv;
        glm::vec4 fill(0.0f);
        const float amount = std::clamp(c.fillAmount, 0.0f, 1.0f);
        switch (c.fill) {
            case UIDrawCommand::FillMethod::Horizontal:
                if (amount <= 0) return;
                if (c.fillOrigin == 1) {
                    lo.x = hi.x - (hi.x - lo.x) * amount;
                    uv.x = uv.z - (uv.z - uv.x) * amount;
                } else {
                    hi.x = lo.x + (hi.x - lo.x) * amount;
                    uv.z = uv.x + (uv.z - uv.x) * amount;
                }
                break;
            case UIDrawCommand::FillMethod::Vertical:
                if (amount <= 0) return;
                if (c.fillOrigin == 1) {
                    hi.y = lo.y + (hi.y - lo.y) * amount;
                    uv.w = uv.y + (uv.w - uv.y) * amount;
                } else {
                    lo.y = hi.y - (hi.y - lo.y) * amount;
                    uv.y = uv.w - (uv.w - uv.y) * amount;
                }
                break;
            case UIDrawCommand::FillMethod::Radial360: {
                if (amount <= 0) return;
                static const float kStart[4] = {3.14159265f, 1.5707963f, 0.0f, -1.5707963f};
                const float dir = c.fillClockwise ? 1.0f : -1.0f;
                fill = {amount, dir * kStart[std::clamp(c.fillOrigin, 0, 3)], dir, amount < 1 ? 1.0f : 0.0f};
                break;
            }
            case UIDrawCommand::FillMethod::None:
                break;
        }
        const glm::vec2 half = (c.max - c.min) * 0.5f;
        const float radius = std::min({c.cornerRadius, std::abs(half.x), std::abs(half.y)});
        AddScreenQuad(c, lo, hi, uv, ref, Premultiplied(c.color, false), {half, std::max(radius, 0.0f), 0},
                      fill);
    }

    void DrawText(const UIDrawCommand& c) {
        if (c.text.empty() || c.color.a <= 0) return;
        const int px = std::max(1, static_cast<int>(std::lround(c.fontSize)));
        const int col = static_cast<int>(c.align) % 3, row = static_cast<int>(c.align) / 3;
        const SpriteRef ref = store->Text(c.text, c.font, px, 0, col);
        if (ref.width <= 0) return;
        const glm::vec2 size(ref.width, ref.height);
        glm::vec2 at;
        at.x = col == 0 ? c.min.x : col == 1 ? (c.min.x + c.max.x - size.x) * 0.5f : c.max.x - size.x;
        at.y = row == 0 ? c.min.y : row == 1 ? (c.min.y + c.max.y - size.y) * 0.5f : c.max.y - size.y;
        if (c.rotationDegrees == 0) at = glm::round(at);  // whole pixels keep glyphs crisp
        if (c.outlineWidth > 0 && c.outlineColor.a > 0) {
            const int ow = std::max(1, static_cast<int>(std::lround(c.outlineWidth)));
            const SpriteRef outline = store->Text(c.text, c.font, px, ow, col);
            if (outline.width > 0) {
                const glm::vec2 o = at - glm::vec2(static_cast<float>(ow));
                AddScreenQuad(c, o, o + glm::vec2(outline.width, outline.height), outline.uv, outline,
                              Premultiplied(c.outlineColor, false), glm::vec4(0.0f), glm::vec4(0.0f));
            }
        }
        AddScreenQuad(c, at, at + size, ref.uv, ref, Premultiplied(c.color, false), glm::vec4(0.0f),
                      glm::vec4(0.0f));
    }
};

namespace {
// The game's own faces come first: the browser has no system fonts.
std::string WithFonts(std::string assetRoot) {
    FontLibrary::SetAssetFontFolder(assetRoot + "/Assets/Game/Font");
    return assetRoot;
}
}  // namespace

GlesRenderer::GlesRenderer(std::string assetRoot)
    : impl(std::make_unique<Impl>(*this, WithFonts(std::move(assetRoot)))) {}

GlesRenderer::~GlesRenderer() = default;

void GlesRenderer::BeginFrame(int width, int height) {
    frameSize = {std::max(1, width), std::max(1, height)};
    stats = {};
    impl->store->SetFrame(++impl->frame);
    if (impl->frame % 120 == 0) impl->PruneMeshes();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frameSize.x, frameSize.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlesRenderer::DrawScene(const Node& root) {
    SceneItems items;
    items.Collect(root);
    std::stable_sort(items.cameras.begin(), items.cameras.end(),
                     [](const auto& a, const auto& b) { return a.camera->depth < b.camera->depth; });
    const RenderFeatures features = RenderFeatures::For(quality);
    for (const auto& cam : items.cameras) impl->DrawCamera(items, cam, features);
    glViewport(0, 0, frameSize.x, frameSize.y);
}

void GlesRenderer::DrawUi(const UIDrawList& list) {
    if (list.commands.empty()) return;
    glViewport(0, 0, frameSize.x, frameSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(impl->quad.Id());
    const glm::mat4 ortho =
        glm::ortho(0.0f, static_cast<float>(frameSize.x), static_cast<float>(frameSize.y), 0.0f);
    glUniformMatrix4fv(impl->quad.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(ortho));
    impl->clip = glm::vec4(0.0f);
    glDisable(GL_SCISSOR_TEST);
    // One grey material for the whole interface: the look of the first grey graphic.
    glm::vec2 grayLook(0.0f, 0.85f);
    for (const auto& c : list.commands)
        if (c.gray) {
            grayLook = {c.graySaturation, c.grayBrightness};
            break;
        }
    glUniform2fv(impl->quad.Uniform("uGrayLook"), 1, glm::value_ptr(grayLook));
    for (const auto& c : list.commands) {
        impl->SetClip(c);
        if (c.kind == UIDrawCommand::Kind::Image)
            impl->DrawImage(c);
        else
            impl->DrawText(c);
    }
    impl->FlushQuads();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlesRenderer::EndFrame() { glFlush(); }

void GlesRenderer::WaitIdle() { glFinish(); }

bool GlesRenderer::ReadPixels(Bitmap& out) {
    out.width = frameSize.x;
    out.height = frameSize.y;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<uint8_t> raw(out.pixels.size());
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = static_cast<size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::copy_n(&raw[static_cast<size_t>(out.height - 1 - y) * row], row,
                    &out.pixels[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;  // the screen is opaque
    return glGetError() == GL_NO_ERROR;
}

glm::vec2 GlesRenderer::MeasureText(const std::string& text, const std::string& font, float fontSize) {
    return impl->store->Fonts().Measure(text, font, std::max(1, static_cast<int>(std::lround(fontSize))));
}

void GlesRenderer::SetTexture(const std::string& name, const Bitmap& image) {
    impl->store->SetTexture(name, image);
}

}  // namespace engine
