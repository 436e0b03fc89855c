#include "tools/car_models/CarIconRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsPrefabComponents.h"
#include "engine/host/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPrefabComponents.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabInstantiator.h"

namespace car_models {
namespace {

constexpr int kSupersample = 2;
constexpr int kFrame = CarIconRenderer::kIconSize * kSupersample;

void ForEachRenderer(const engine::Node& node,
                     const std::function<void(const engine::Node&, const engine::MeshRenderer&)>& f) {
    if (!node.ActiveSelf()) return;
    if (const auto* r = node.Get<engine::MeshRenderer>(); r && r->mesh) f(node, *r);
    for (const auto& c : node.Children()) ForEachRenderer(*c, f);
}

glm::quat LookRotation(const glm::vec3& forward) {
    const glm::vec3 f = glm::normalize(forward);
    const glm::vec3 r = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace

CarIconRenderer::CarIconRenderer(const std::string& root) : assetRoot(root) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::RegisterRenderPrefabComponents();
    engine::RegisterPhysicsPrefabComponents();
    engine::WindowOptions wo;
    wo.title = "car icons";
    wo.width = kFrame;
    wo.height = kFrame;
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

CarIconRenderer::~CarIconRenderer() {
    stage.reset();
    renderer.reset();  // GL objects go before their context
    window.reset();
}

void CarIconRenderer::Render(const std::string& prefabPath, const std::string& pngPath) {
    std::ifstream in(assetRoot + "/" + prefabPath);
    if (!in) throw std::runtime_error("cannot read " + prefabPath);
    const nlohmann::json doc = nlohmann::json::parse(in);
    engine::Node& model = engine::PrefabInstantiator::Instantiate(doc, prefabPath, *stage);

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
    shadow.opacity = 0.32f;

    // Three-quarter view from the front left, a little above; fitted to the frame.
    engine::Node& cam = *stage->Find("Camera");
    auto& camera = *cam.Get<engine::Camera>();
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const glm::vec3 view = glm::normalize(glm::vec3(0.95f, -0.55f, -1.0f));
    const glm::quat rot = LookRotation(view);
    const glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0);
    glm::vec2 pmin(1e9f), pmax(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const glm::vec2 q{glm::dot(c - centre, right), glm::dot(c - centre, up)};
        pmin = glm::min(pmin, q);
        pmax = glm::max(pmax, q);
    }
    const glm::vec2 mid = (pmin + pmax) * 0.5f;
    camera.orthographicSize = std::max(pmax.x - pmin.x, pmax.y - pmin.y) * 0.5f * 1.06f;
    cam.SetLocalRotation(rot);
    cam.SetLocalPosition(centre + right * mid.x + up * mid.y - view * 20.0f);

    // Once on black, once on white: the difference is the coverage, so edges and the shadow
    // keep their soft alpha.
    engine::Bitmap shots[2];
    for (int k = 0; k < 2; ++k) {
        camera.clearColor = k == 0 ? glm::vec4(0, 0, 0, 1) : glm::vec4(1, 1, 1, 1);
        renderer->BeginFrame(kFrame, kFrame);
        renderer->DrawScene(*stage);
        renderer->EndFrame();
        if (!renderer->ReadPixels(shots[k]) || shots[k].width != kFrame || shots[k].height != kFrame)
            throw std::runtime_error("cannot read back the icon frame");
    }
    stage->DetachChild(&model);

    engine::Bitmap icon;
    icon.width = icon.height = kIconSize;
    icon.pixels.assign(static_cast<size_t>(kIconSize) * kIconSize * 4, 0);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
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
    if (!icon.SavePng(pngPath)) throw std::runtime_error("cannot write " + pngPath);
}

}  // namespace car_models
