/*
 * Turns car prefabs into PNG pictures through a hidden window, a GL renderer and a stage node that
 * live as long as the object. Each call loads its models under the stage, sets up the shared
 * camera, draws, reads the pixels back and detaches the models, so the next picture starts with
 * just the sun and the camera. Icons are drawn on two backgrounds, resolved into colour and alpha,
 * shrunk and outlined. The road view puts the same camera into perspective with fog and has to
 * undo both, because the icon path does not set them.
 */
#include "tools/car_models/CarIconRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/geometry/ProceduralMesh.h"
#include "engine/host/Window.h"
#include "engine/physics/PhysicsPrefabComponents.h"
#include "engine/render/Bitmap.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderPrefabComponents.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabInstantiator.h"

namespace car_models {
namespace {

constexpr int kSupersample = 2;
constexpr int kFrame = CarIconRenderer::kIconSize * kSupersample;

// Walks the tree depth first. An inactive node hides its whole subtree, so parts that are switched
// off do not count towards the bounds that Render measures.
void ForEachRenderer(const engine::Node& node,
                     const std::function<void(const engine::Node&, const engine::MeshRenderer&)>& f) {
    if (!node.ActiveSelf()) return;
    if (const auto* r = node.Get<engine::MeshRenderer>(); r && r->mesh) f(node, *r);
    for (const auto& c : node.Children()) ForEachRenderer(*c, f);
}

// Builds the rotation that takes +z to forward, +x to right and +y to up. The direction must be
// neither zero nor vertical: the cross product with world up would vanish and normalizing it would
// give NaN.
glm::quat LookRotation(const glm::vec3& forward) {
    const glm::vec3 f = glm::normalize(forward);
    const glm::vec3 r = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

// A thin dark line around the car (not around its faint shadow), so the icon reads on any
// slot colour.
void AddOutline(engine::Bitmap& icon) {
    constexpr int kRadius = 2;
    constexpr float kSolid = 0.55f;  // the shadow stays below this
    const glm::vec3 line{0.09f, 0.11f, 0.18f};
    // Neighbours are tested in an untouched copy. Testing the icon itself would let freshly drawn
    // line pixels count as solid and the line would creep across the picture.
    const engine::Bitmap source = icon;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            float near = 0;
            for (int dy = -kRadius; dy <= kRadius; ++dy)
                for (int dx = -kRadius; dx <= kRadius; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    // The limit of 5 drops just the four corners of the 5 by 5 window, where the
                    // sum is 8, which rounds off the line.
                    if (sx < 0 || sy < 0 || sx >= icon.width || sy >= icon.height || dx * dx + dy * dy > 5)
                        continue;
                    near = std::max(near, source.At(sx, sy)[3] / 255.0f >= kSolid ? 1.0f : 0.0f);
                }
            if (near <= 0) continue;
            uint8_t* px = icon.At(x, y);
            const float a = px[3] / 255.0f;
            if (a >= 0.999f) continue;
            // The line lies under the picture: picture over line.
            const float lineAlpha = 0.85f;
            // Standard over compositing with straight alpha. A clear pixel gets 0.85; one at 0.5
            // gets 0.5 + 0.85 * 0.5 = 0.925. The result is at least 0.85, so the division below is
            // sound.
            const float out = a + lineAlpha * (1 - a);
            for (int c = 0; c < 3; ++c) {
                const float v = (px[c] / 255.0f * a + line[c] * lineAlpha * (1 - a)) / out;
                px[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
            px[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
        }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
CarIconRenderer::LeakCheckPause::LeakCheckPause() { __lsan_disable(); }
CarIconRenderer::LeakCheckPause::~LeakCheckPause() { __lsan_enable(); }
#else
CarIconRenderer::LeakCheckPause::LeakCheckPause() = default;
CarIconRenderer::LeakCheckPause::~LeakCheckPause() = default;
#endif

CarIconRenderer::CarIconRenderer(const std::string& root, int width, int height)
    : assetRoot(root), frameWidth(width > 0 ? width : kFrame), frameHeight(height > 0 ? height : kFrame) {
    // Has to be set before the window is created. The final 0 keeps a driver the user has already
    // chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::RegisterRenderPrefabComponents();
    engine::RegisterPhysicsPrefabComponents();
    engine::WindowOptions wo;
    wo.title = "car icons";
    wo.width = frameWidth;
    wo.height = frameHeight;
    wo.hidden = true;
    wo.resizable = false;
    wo.vsync = false;
    window = std::make_unique<engine::Window>(wo);
    renderer = std::make_unique<engine::GlesRenderer>(assetRoot);
    stage = std::make_unique<engine::Node>("IconStage");
    engine::Node& sun = stage->CreateChild("Sun");
    sun.SetLocalEulerAngles({50, -30, 0});
    auto& light = sun.Attach<engine::Light>();
    light.color = {1.0f, 0.96f, 0.9f, 1.0f};
    light.intensity = 0.8f;
    light.ambientSky = glm::vec4(0.72f, 0.8f, 0.95f, 1.0f) * 0.68f;
    light.ambientGround = glm::vec4(0.6f, 0.56f, 0.5f, 1.0f) * 0.5f;
    engine::Node& cam = stage->CreateChild("Camera");
    auto& camera = cam.Attach<engine::Camera>();
    camera.orthographic = true;
    camera.fog = false;
    camera.nearPlane = 0.1f;
    camera.farPlane = 100;
}

// The pause member is declared first, so it is destroyed after this body has run, and leak checks
// resume only once the context is gone.
CarIconRenderer::~CarIconRenderer() {
    stage.reset();
    renderer.reset();  // GL objects go before their context
    window.reset();
}

// The path is relative to the asset root. The new node hangs under parent, and the caller has to
// detach it again.
engine::Node& CarIconRenderer::Load(const std::string& prefabPath, engine::Node& parent) {
    std::ifstream in(assetRoot + "/" + prefabPath);
    if (!in) throw std::runtime_error("cannot read " + prefabPath);
    const nlohmann::json doc = nlohmann::json::parse(in);
    return engine::PrefabInstantiator::Instantiate(doc, prefabPath, parent);
}

void CarIconRenderer::RenderRoad(const std::vector<std::string>& prefabPaths, const std::string& pngPath) {
    engine::Node& road = stage->CreateChild("Road");
    auto asphalt = engine::Material::Create(glm::vec4(0.3f, 0.32f, 0.38f, 1));
    asphalt->specular = 0;
    auto grass = engine::Material::Create(glm::vec4(0.53f, 0.83f, 0.42f, 1));
    grass->specular = 0;
    auto paint = engine::Material::Create(glm::vec4(0.97f, 0.97f, 0.95f, 1));
    paint->specular = 0;
    // Heights are layered to avoid flicker between coplanar faces: the grass tops out at -0.02,
    // the asphalt at 0 and the painted lines at 0.015. The cars stand at height 0.
    road.CreateChild("Ground").Attach<engine::MeshRenderer>(
        engine::Mesh::Create(engine::ProceduralMesh::Box({300, 1, 300})), grass);
    road.Find("Ground")->SetLocalPosition({0, -0.52f, 60});
    road.CreateChild("Asphalt").Attach<engine::MeshRenderer>(
        engine::Mesh::Create(engine::ProceduralMesh::Box({14, 0.04f, 300})), asphalt);
    road.Find("Asphalt")->SetLocalPosition({0, -0.02f, 60});
    for (float x : {-2.3f, 2.3f}) {
        auto& line = road.CreateChild("Line");
        line.Attach<engine::MeshRenderer>(
            engine::Mesh::Create(engine::ProceduralMesh::Box({0.15f, 0.02f, 300})), paint);
        line.SetLocalPosition({x, 0.005f, 60});
    }
    const int perRow = 3;
    for (size_t i = 0; i < prefabPaths.size(); ++i) {
        engine::Node& car = Load(prefabPaths[i], road);
        const int row = static_cast<int>(i) / perRow, col = static_cast<int>(i) % perRow;
        // Three columns at x = -4.6, 0 and 4.6, so the painted lines at 2.3 run halfway between
        // them. Index 4 gives row 1, column 1, which is x = 0, z = 11.5.
        car.SetLocalPosition(
            {(static_cast<float>(col) - 1.0f) * 4.6f, 0, 4.0f + static_cast<float>(row) * 7.5f});
        car.Attach<engine::BlobShadow>().size = {2.3f, 4.6f};
        // The front car boosts with its fire path lit; the one behind it has just been hit.
        if (i == 1) {
            car.Find("Nitrogen")->SetActive(true);
            for (const char* fire : {"FirePathL", "FirePathR"}) {
                auto* fx = car.Find(fire)->Get<engine::ParticleSystem>();
                fx->startColor = {1.0f, 0.55f, 0.15f, 1.0f};
                fx->Play();
            }
        }
        if (i == 4) car.Find("CollideFx")->Get<engine::ParticleSystem>()->Play();
    }
    // Twelve steps advance the effects by 0.2 s, so that the particles have left their emitters
    // before the single frame is drawn.
    for (int f = 0; f < 12; ++f) engine::RenderModule::StepEffects(road, 1.0f / 60, 1.0f / 60);
    engine::Node& cam = *stage->Find("Camera");
    auto& camera = *cam.Get<engine::Camera>();
    camera.orthographic = false;
    camera.fieldOfView = 62;
    camera.farPlane = 400;
    camera.fog = true;
    camera.fogColor = {0.78f, 0.9f, 1.0f, 1};
    camera.fogStart = 45;
    camera.fogEnd = 190;
    camera.clearColor = {0.62f, 0.85f, 1.0f, 1};
    cam.SetLocalPosition({0, 5.0f, -8.0f});
    cam.SetLocalEulerAngles({17, 0, 0});
    renderer->BeginFrame(frameWidth, frameHeight);
    renderer->DrawScene(*stage);
    renderer->EndFrame();
    const engine::FrameStats stats = renderer->Stats();
    std::printf("%zu cars: %d draw calls, %d triangles\n", prefabPaths.size(), stats.drawCalls,
                stats.triangles);
    engine::Bitmap shot;
    const bool ok = renderer->ReadPixels(shot) && shot.SavePng(pngPath);
    // Detaching and restoring the camera come before the throw, so a failed save still leaves the
    // stage ready for the next picture.
    stage->DetachChild(&road);
    camera.orthographic = true;
    camera.fog = false;
    if (!ok) throw std::runtime_error("cannot write " + pngPath);
}

void CarIconRenderer::Render(const std::string& prefabPath, const std::string& pngPath) {
    engine::Node& model = Load(prefabPath, *stage);

    // The box starts inside out. If no active node has a mesh with vertices it stays that way,
    // which the lo.x > hi.x test detects.
    glm::vec3 lo(1e9f), hi(-1e9f);
    ForEachRenderer(model, [&](const engine::Node& node, const engine::MeshRenderer& r) {
        const glm::mat4& m = node.LocalToWorld();
        for (const auto& p : r.mesh->Data().positions) {
            const glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    });
    if (lo.x > hi.x) throw std::runtime_error(prefabPath + " draws nothing");
    auto& shadow = model.Attach<engine::BlobShadow>();
    shadow.size = {(hi.x - lo.x) * 1.15f, (hi.z - lo.z) * 1.08f};
    // Must stay below kSolid in AddOutline, or the outline would be drawn around the shadow as
    // well.
    shadow.opacity = 0.32f;

    // Three-quarter view from the front left, a little above; fitted to the frame.
    engine::Node& cam = *stage->Find("Camera");
    auto& camera = *cam.Get<engine::Camera>();
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Cars face +z, so looking towards +x, down and -z puts the camera at the front left and
    // above.
    const glm::vec3 view = glm::normalize(glm::vec3(0.95f, -0.55f, -1.0f));
    const glm::quat rot = LookRotation(view);
    const glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0);
    glm::vec2 pmin(1e9f), pmax(-1e9f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick one of the eight corners: i = 5 gives hi.x, lo.y, hi.z.
        const glm::vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const glm::vec2 q{glm::dot(c - centre, right), glm::dot(c - centre, up)};
        pmin = glm::min(pmin, q);
        pmax = glm::max(pmax, q);
    }
    const glm::vec2 mid = (pmin + pmax) * 0.5f;
    // The larger extent decides because the icon is square, and the 1.06 leaves a small border.
    // The 20 units of distance below do not change the size in an orthographic view; they only
    // keep the car in front of the near plane.
    camera.orthographicSize = std::max(pmax.x - pmin.x, pmax.y - pmin.y) * 0.5f * 1.06f;
    cam.SetLocalRotation(rot);
    cam.SetLocalPosition(centre + right * mid.x + up * mid.y - view * 20.0f);

    // Once on black, once on white: the difference is the coverage, so edges and the shadow
    // keep their soft alpha.
    engine::Bitmap shots[2];
    // For colour c and coverage a, black gives c * a and white gives c * a + 1 - a. Readings of 51
    // and 179 differ by 128, so a = 1 - 128/255, about 0.5, and c = 0.2 / 0.5 = 0.4.
    for (int k = 0; k < 2; ++k) {
        camera.clearColor = k == 0 ? glm::vec4(0, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
        renderer->BeginFrame(kFrame, kFrame);
        renderer->DrawScene(*stage);
        renderer->EndFrame();
        // The loops below index by kFrame, so a picture of another size would be read at the wrong
        // places or past its end.
        if (!renderer->ReadPixels(shots[k]) || shots[k].width != kFrame || shots[k].height != kFrame)
            throw std::runtime_error("cannot read back the icon frame");
    }
    stage->DetachChild(&model);

    engine::Bitmap icon;
    icon.width = icon.height = kIconSize;
    icon.pixels.assign(static_cast<size_t>(kIconSize) * kIconSize * 4, 0);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            // Samples are summed premultiplied and divided by alpha afterwards, so empty samples
            // do not darken the edges. One opaque red sample of four gives red 0.25 and alpha
            // 0.25, which becomes full red with alpha 64. Below 0.004 the colour is set to zero
            // rather than divided by almost nothing.
            float rgb[3] = {0, 0, 0}, alpha = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const uint8_t* b = shots[0].At(x * kSupersample + sx, y * kSupersample + sy);
                    const uint8_t* w = shots[1].At(x * kSupersample + sx, y * kSupersample + sy);
                    float a = 0;
                    for (int c = 0; c < 3; ++c) a += 1.0f - (w[c] - b[c]) / 255.0f;
                    a = std::clamp(a / 3.0f, 0.0f, 1.0f);
                    alpha += a;
                    for (int c = 0; c < 3; ++c) rgb[c] += b[c] / 255.0f;  // premultiplied by a
                }
            const float n = kSupersample * kSupersample;
            alpha /= n;
            uint8_t* out = icon.At(x, y);
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>(
                    std::lround(alpha > 0.004f ? std::clamp(rgb[c] / n / alpha, 0.0f, 1.0f) * 255.0f : 0.0f));
            out[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    // Runs after the shrinking, so the line's radius is counted in final icon pixels.
    AddOutline(icon);
    if (!icon.SavePng(pngPath)) throw std::runtime_error("cannot write " + pngPath);
}

}  // namespace car_models
