#include "engine/render/GlesRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/gles/GlApi.h"
#include "engine/render/gles/InterfacePass.h"
#include "engine/render/gles/MeshPass.h"
#include "engine/render/gles/QuadBatch.h"
#include "engine/render/gles/RadialBlurPass.h"
#include "engine/render/gles/SceneItems.h"
#include "engine/render/gles/SpriteStore.h"
#include "engine/render/gles/WorldQuadPass.h"
#include "engine/scene/Node.h"

namespace engine {

// The passes and what they share. The frame's order is written out below: BeginFrame, then
// for each scene every camera by depth (clear, meshes, world quads, radial blur), then the
// interface layers, then EndFrame. The first frame (a loading screen) needs the interface
// only; the scene passes build their programs at WarmUp or at the first scene.
struct GlesRenderer::Impl {
    FrameStats& stats;
    std::unique_ptr<gles::QuadBatch> batch;
    gles::SpriteStore store;
    gles::InterfacePass ui;
    std::unique_ptr<gles::MeshPass> meshes;
    std::unique_ptr<gles::WorldQuadPass> worldQuads;
    std::unique_ptr<gles::RadialBlurPass> radialBlur;
    long frame = 0;
    // Under a render scale the frame is drawn into `scaled` at `drawSize`, and stretched over the
    // window's framebuffer once the scenes are done (or at the end, with the interface too).
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        glm::ivec2 size{0};
    } scaled;
    glm::ivec2 drawSize{0};
    GLuint drawTarget = 0;  // the framebuffer the frame is being drawn into
    bool sceneDrawn = false;

    // A few pixels of the scaled picture's kind, drawn into behind the loading screen: a software
    // rasteriser builds each shader anew for a picture of another kind than the window's, which
    // was a stall of most of a second at the first render scale step.
    Target warm;
    bool warmFrame = false;  // this frame's hidden scenes went into `warm` too
    static constexpr int kWarmSize = 16;

    static bool Ensure(Target& t, glm::ivec2 size) {
        if (t.fbo && t.size == size) return true;
        Release(t);
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Release(t);
            return false;
        }
        t.size = size;
        return true;
    }
    static void Release(Target& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = {};
    }
    bool EnsureScaled(glm::ivec2 size) { return Ensure(scaled, size); }
    void ReleaseScaled() { Release(scaled); }
    bool EnsureWarm() { return Ensure(warm, glm::ivec2(kWarmSize)); }
    // Stretches the warm picture onto one pixel at `at` of the window's framebuffer, which the
    // screen over the frame paints again: the stretch's own shader is built too.
    void BlitWarm(glm::ivec2 at) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, warm.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kWarmSize, kWarmSize, at.x, at.y, at.x + 1, at.y + 1, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Stretches the scaled picture over the window's framebuffer (at the frame's place in it) and
    // draws on there from now on.
    void Resolve(glm::ivec2 frameSize, glm::ivec2 origin) {
        if (drawTarget == 0) return;
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, drawSize.x, drawSize.y, origin.x, origin.y, origin.x + frameSize.x,
                          origin.y + frameSize.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawTarget = 0;
        drawSize = frameSize;
        glViewport(origin.x, origin.y, frameSize.x, frameSize.y);
    }
    // The frame's clear waits for the first draw: a camera that clears the whole frame itself
    // makes it needless, and a clear is a full pass over the pixels for a software rasteriser.
    bool clearPending = false;

    Impl(FrameStats& frameStats, std::string root)
        : stats(frameStats),
          batch(std::make_unique<gles::QuadBatch>(stats, [this] { store.Prepare(); })),
          store(std::move(root), [this] { batch->Flush(); }),
          ui(store, *batch) {}

    void ScenePasses() {
        if (meshes) return;
        meshes = std::make_unique<gles::MeshPass>(store, stats);
        worldQuads = std::make_unique<gles::WorldQuadPass>(store, *batch);
        radialBlur = std::make_unique<gles::RadialBlurPass>(stats);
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
    : impl(std::make_unique<Impl>(stats, WithFonts(std::move(assetRoot)))) {}

GlesRenderer::~GlesRenderer() {
    impl->ReleaseScaled();
    Impl::Release(impl->warm);
}

// Where drawing lands in the framebuffer being drawn into: the frame's place in the window, or
// the corner of the scaled picture.
glm::ivec2 GlesRenderer::DrawOrigin() const { return impl->drawTarget == 0 ? frameOrigin : glm::ivec2(0); }

void GlesRenderer::BeginFrame(int width, int height) {
    frameSize = {std::max(1, width), std::max(1, height)};
    stats = {};
    impl->store.BeginFrame();
    if (!FramePlaced()) frameOrigin = {0, 0};
    if (FramePlaced()) {
        // The bars beside a placed frame: black, and cleared every frame (swaps leave them undefined).
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (++impl->frame % 120 == 0 && impl->meshes) impl->meshes->PruneMeshes();
    impl->drawSize = frameSize;
    impl->drawTarget = 0;
    impl->sceneDrawn = false;
    impl->warmFrame = false;
    if (renderScale < 1.0f) {
        const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(frameSize) * renderScale)), 1);
        if (impl->EnsureScaled(size)) {
            impl->drawSize = size;
            impl->drawTarget = impl->scaled.fbo;
        } else {
            renderScale = 1.0f;  // no offscreen picture to be had: every pixel, as before
        }
    } else if (impl->scaled.fbo) {
        impl->ReleaseScaled();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, impl->drawTarget);
    const glm::ivec2 o = DrawOrigin();
    glViewport(o.x, o.y, impl->drawSize.x, impl->drawSize.y);
    glDisable(GL_SCISSOR_TEST);
    impl->clearPending = true;
}

void GlesRenderer::ClearFrameIfPending() {
    if (!impl->clearPending) return;
    impl->clearPending = false;
    const glm::ivec2 o = DrawOrigin();
    glViewport(o.x, o.y, impl->drawSize.x, impl->drawSize.y);
    // In the window a placed frame clears its own part only: the bars stay black.
    if (o != glm::ivec2(0)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(o.x, o.y, impl->drawSize.x, impl->drawSize.y);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GlesRenderer::DrawScene(const Node& root) {
    gles::SceneItems items;
    items.Collect(root);
    if (items.cameras.empty()) return;
    impl->ScenePasses();
    impl->sceneDrawn = true;
    const RenderFeatures features = RenderFeatures::For(quality);
    const glm::ivec2 size = impl->drawSize;
    for (const auto& cam : items.cameras) {
        const glm::vec4 vp = cam.camera->viewport;
        const int x = static_cast<int>(std::lround(vp.x * size.x));
        const int y = static_cast<int>(std::lround(vp.y * size.y));
        const int w = std::max(1, static_cast<int>(std::lround(vp.z * size.x)));
        const int h = std::max(1, static_cast<int>(std::lround(vp.w * size.y)));
        const bool clearsWholeFrame = cam.camera->clear == Camera::Clear::ColorAndDepth && !sceneHidden &&
                                      x == 0 && y == 0 && w == size.x && h == size.y;
        if (clearsWholeFrame)
            impl->clearPending = false;
        else
            ClearFrameIfPending();
        const glm::ivec2 o = DrawOrigin();
        const int gx = o.x + x, gy = o.y + y;
        glViewport(gx, gy, w, h);
        glEnable(GL_SCISSOR_TEST);
        // A hidden scene is drawn into one pixel: everything is uploaded and built, nothing shaded.
        glScissor(gx, gy, sceneHidden ? 1 : w, sceneHidden ? 1 : h);
        if (cam.camera->clear == Camera::Clear::ColorAndDepth) {
            const glm::vec4 c = cam.camera->clearColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.camera->clear == Camera::Clear::DepthOnly) {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const glm::mat4 viewProjection =
            cam.camera->Projection(static_cast<float>(w) / static_cast<float>(h)) *
            cam.camera->View(*cam.node);
        const gles::CameraView view{cam.camera, cam.node, viewProjection, cam.node->Position(),
                                    cam.camera->cullingMask};
        impl->meshes->SetPrepareOnly(sceneHidden);
        impl->meshes->Draw(items, view, gles::Frustum(viewProjection));
        impl->worldQuads->Draw(items, view, features);
        const PostProcessPass* pass = cam.pass;
        if (!sceneHidden && features.radialBlur && pass && pass->enabled && pass->material &&
            gles::RadialBlurPass::Shows(*pass->material))
            impl->radialBlur->Draw(*pass->material, gx, gy, w, h, impl->drawTarget);
        glDisable(GL_SCISSOR_TEST);
    }
    if (sceneHidden && impl->drawTarget == 0) WarmScaled(items);
    const glm::ivec2 o = DrawOrigin();
    glViewport(o.x, o.y, size.x, size.y);
}

// The hidden scene once more into the warm picture, so that a render scale step finds its
// shaders built; what it costs stays out of the frame's figures.
void GlesRenderer::WarmScaled(const gles::SceneItems& items) {
    if (!impl->EnsureWarm()) return;
    const FrameStats counted = stats;
    const int side = Impl::kWarmSize;
    glBindFramebuffer(GL_FRAMEBUFFER, impl->warm.fbo);
    glViewport(0, 0, side, side);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    const float aspect = static_cast<float>(impl->drawSize.x) / static_cast<float>(impl->drawSize.y);
    const RenderFeatures features = RenderFeatures::For(quality);
    for (const auto& cam : items.cameras) {
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const glm::mat4 viewProjection = cam.camera->Projection(aspect) * cam.camera->View(*cam.node);
        const gles::CameraView view{cam.camera, cam.node, viewProjection, cam.node->Position(),
                                    cam.camera->cullingMask};
        impl->meshes->Draw(items, view, gles::Frustum(viewProjection));
        impl->worldQuads->Draw(items, view, features);
    }
    impl->BlitWarm(frameOrigin);
    impl->warmFrame = true;
    stats = counted;
}

void GlesRenderer::WarmUp() {
    impl->ScenePasses();
    // A software rasteriser compiles a pipeline at its first draw: the blur's is drawn once now, in
    // a corner of the frame that the next frame clears, rather than as a stutter the first time
    // the blur shows in a race.
    PostProcessMaterial warm;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    impl->radialBlur->Draw(warm, 0, 0, 16, 16);
    // And into a picture of the render scale's kind.
    if (impl->EnsureWarm())
        impl->radialBlur->Draw(warm, 0, 0, Impl::kWarmSize, Impl::kWarmSize, impl->warm.fbo);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, impl->drawTarget);
    const glm::ivec2 o = DrawOrigin();
    glViewport(o.x, o.y, impl->drawSize.x, impl->drawSize.y);
}

void GlesRenderer::DrawUi(const UIDrawList& list) {
    ClearFrameIfPending();
    // An interface kept sharp goes on top of the stretched scenes; a backdrop drawn before them
    // still lands in the scaled picture.
    if (impl->sceneDrawn && !InterfaceScaled()) impl->Resolve(frameSize, frameOrigin);
    impl->ui.Draw(list, frameSize, impl->drawSize, DrawOrigin());
    if (impl->warmFrame) {
        // The screen over the hidden scenes, for an interface scaled with them.
        const FrameStats counted = stats;
        glBindFramebuffer(GL_FRAMEBUFFER, impl->warm.fbo);
        impl->ui.Draw(list, frameSize, glm::ivec2(Impl::kWarmSize), glm::ivec2(0));
        glBindFramebuffer(GL_FRAMEBUFFER, impl->drawTarget);
        const glm::ivec2 o = DrawOrigin();
        glViewport(o.x, o.y, impl->drawSize.x, impl->drawSize.y);
        stats = counted;
    }
}

void GlesRenderer::EndFrame() {
    ClearFrameIfPending();
    impl->Resolve(frameSize, frameOrigin);
    glFlush();
}

void GlesRenderer::WaitIdle() { glFinish(); }

bool GlesRenderer::ReadPixels(Bitmap& out) {
    // A placed frame is read with its bars: the picture shows what the window shows.
    const glm::ivec2 whole = FramePlaced() ? drawable : frameSize;
    out.width = whole.x;
    out.height = whole.y;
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
    return impl->store.Fonts().Measure(text, font, std::max(1, static_cast<int>(std::lround(fontSize))));
}

void GlesRenderer::SetTexture(const std::string& name, const Bitmap& image) {
    impl->store.SetTexture(name, image);
}

GlesRenderer::AtlasUse GlesRenderer::Atlas() const {
    const auto side = [this](gles::TextureAtlas::Side s) {
        const auto u = impl->store.Atlas().Usage(s);
        return AtlasSideUse{static_cast<int>(u.entries),
                            u.rows,
                            u.rowsUsed,
                            u.filled,
                            u.evictions,
                            u.flushes,
                            u.busiestFrame};
    };
    return {side(gles::TextureAtlas::Side::Top), side(gles::TextureAtlas::Side::Bottom),
            impl->store.UnplacedTexts()};
}

}  // namespace engine
