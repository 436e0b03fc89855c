#include "engine/render/GlesRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

GlesRenderer::~GlesRenderer() = default;

void GlesRenderer::BeginFrame(int width, int height) {
    frameSize = {std::max(1, width), std::max(1, height)};
    stats = {};
    impl->store.BeginFrame();
    if (++impl->frame % 120 == 0 && impl->meshes) impl->meshes->PruneMeshes();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!FramePlaced()) frameOrigin = {0, 0};
    if (FramePlaced()) {
        // The bars beside a placed frame: black, and cleared every frame (swaps leave them undefined).
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glViewport(frameOrigin.x, frameOrigin.y, frameSize.x, frameSize.y);
    glDisable(GL_SCISSOR_TEST);
    impl->clearPending = true;
}

void GlesRenderer::ClearFrameIfPending() {
    if (!impl->clearPending) return;
    impl->clearPending = false;
    glViewport(frameOrigin.x, frameOrigin.y, frameSize.x, frameSize.y);
    if (FramePlaced()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(frameOrigin.x, frameOrigin.y, frameSize.x, frameSize.y);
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
    const RenderFeatures features = RenderFeatures::For(quality);
    for (const auto& cam : items.cameras) {
        const glm::vec4 vp = cam.camera->viewport;
        const int x = static_cast<int>(std::lround(vp.x * frameSize.x));
        const int y = static_cast<int>(std::lround(vp.y * frameSize.y));
        const int w = std::max(1, static_cast<int>(std::lround(vp.z * frameSize.x)));
        const int h = std::max(1, static_cast<int>(std::lround(vp.w * frameSize.y)));
        const bool clearsWholeFrame = cam.camera->clear == Camera::Clear::ColorAndDepth && !sceneHidden &&
                                      x == 0 && y == 0 && w == frameSize.x && h == frameSize.y;
        if (clearsWholeFrame)
            impl->clearPending = false;
        else
            ClearFrameIfPending();
        const int gx = frameOrigin.x + x, gy = frameOrigin.y + y;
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
        impl->meshes->Draw(items, view, gles::Frustum(viewProjection));
        impl->worldQuads->Draw(items, view, features);
        const PostProcessPass* pass = cam.pass;
        if (!sceneHidden && features.radialBlur && pass && pass->enabled && pass->material &&
            gles::RadialBlurPass::Shows(*pass->material))
            impl->radialBlur->Draw(*pass->material, gx, gy, w, h);
        glDisable(GL_SCISSOR_TEST);
    }
    glViewport(frameOrigin.x, frameOrigin.y, frameSize.x, frameSize.y);
}

void GlesRenderer::WarmUp() {
    impl->ScenePasses();
    // A software rasteriser compiles a pipeline at its first draw: the blur's is drawn once now, in
    // a corner of the frame that the next frame clears, rather than as a stutter the first time
    // the blur shows in a race.
    PostProcessMaterial warm;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    impl->radialBlur->Draw(warm, 0, 0, 16, 16);
    glDisable(GL_SCISSOR_TEST);
    glViewport(frameOrigin.x, frameOrigin.y, frameSize.x, frameSize.y);
}

void GlesRenderer::DrawUi(const UIDrawList& list) {
    ClearFrameIfPending();
    impl->ui.Draw(list, frameSize, frameOrigin);
}

void GlesRenderer::EndFrame() {
    ClearFrameIfPending();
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
