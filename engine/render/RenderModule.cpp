#include "engine/render/RenderModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPrefabComponents.h"
#include "engine/render/Trail.h"
#include "engine/scene/Node.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

RenderModule::RenderModule(std::unique_ptr<Renderer> r) : renderer(std::move(r)) {
    RegisterRenderPrefabComponents();
}
RenderModule::~RenderModule() = default;

RenderModule* RenderModule::Current() {
    // Null when no engine exists, so callers must check the result.
    return Engine::Exists() ? Engine::Current().Get<RenderModule>() : nullptr;
}

void RenderModule::AddSceneRoot(Node* root) {
    // Null is ignored, and a root added twice is kept once; otherwise its effects would step twice
    // per frame.
    if (root && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
}
void RenderModule::RemoveSceneRoot(Node* root) {
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
}

namespace {
void AddOnce(std::vector<const UIDrawList*>& list, const UIDrawList* layer) {
    if (layer && std::find(list.begin(), list.end(), layer) == list.end()) list.push_back(layer);
}
}  // namespace

void RenderModule::AddUiLayer(const UIDrawList* layer) { AddOnce(layers, layer); }
void RenderModule::AddUiBackgroundLayer(const UIDrawList* layer) { AddOnce(backgroundLayers, layer); }
// Clears the layer from both lists, so the caller need not know which one holds it.
void RenderModule::RemoveUiLayer(const UIDrawList* layer) {
    layers.erase(std::remove(layers.begin(), layers.end(), layer), layers.end());
    backgroundLayers.erase(std::remove(backgroundLayers.begin(), backgroundLayers.end(), layer),
                           backgroundLayers.end());
}

void RenderModule::StepEffects(Node& node, float dt, float unscaledDt) {
    // Returning here skips the whole subtree, so effects under an inactive node freeze until it is
    // active again.
    if (!node.ActiveSelf()) return;
    for (const auto& a : node.Attachments()) {
        if (auto* ps = dynamic_cast<ParticleSystem*>(a.get())) {
            ps->Simulate(ps->useUnscaledTime ? unscaledDt : dt, node.LocalToWorld());
        } else if (auto* trail = dynamic_cast<Trail*>(a.get())) {
            // The first matrix column is the node's x axis in world space, with any scale still in
            // it.
            const glm::vec3 right = glm::vec3(node.LocalToWorld()[0]);
            trail->Simulate(trail->useUnscaledTime ? unscaledDt : dt, node.Position(), right);
        }
    }
    for (const auto& child : node.Children()) StepEffects(*child, dt, unscaledDt);
}

bool RenderModule::CoversFrame(const UIDrawCommand& c, glm::ivec2 size) {
    // A clip rectangle without area counts as no clipping; one with area rules the command out,
    // even if it is larger than the frame.
    const bool clipped = c.clipMax.x > c.clipMin.x && c.clipMax.y > c.clipMin.y;
    // Each condition excludes something that could let the scene show through or vary the colour:
    // a picture, transparency, rounded corners, a partial fill or a rotation.
    return c.kind == UIDrawCommand::Kind::Image && c.sprite.empty() && c.color.a >= 1.0f &&
           c.cornerRadius <= 0 && c.fill == UIDrawCommand::FillMethod::None && c.rotationDegrees == 0 &&
           !clipped && c.min.x <= 0 && c.min.y <= 0 && c.max.x >= static_cast<float>(size.x) &&
           c.max.y >= static_cast<float>(size.y);
}

void RenderModule::Draw() {
    // Behind a screen that hides the whole frame (the loading screen, an advertisement) the scenes
    // are still walked, so their meshes and shaders are ready when it lifts, but no pixel of them
    // is shaded; nor is any interface drawn below it, which would be as many full frames of pixels.
    bool hidden = false;
    size_t coverLayer = 0, coverCommand = 0;
    for (size_t l = 0; l < layers.size(); ++l)
        for (size_t i = 0; i < layers[l]->commands.size(); ++i)
            if (CoversFrame(layers[l]->commands[i], frameSize)) {
                hidden = true;
                coverLayer = l;
                coverCommand = i;
            }
    // A backdrop that paints the whole frame in one colour is the frame's clear colour: nothing
    // under it shows, and a clear costs a software rasteriser no shading at all, where the quad
    // cost a full frame of blended pixels. Only what lies above the last such command is drawn.
    glm::vec4 clear = Renderer::kDefaultClearColor;
    size_t layerFrom = 0, commandFrom = 0;
    for (size_t l = 0; l < backgroundLayers.size(); ++l)
        for (size_t i = 0; i < backgroundLayers[l]->commands.size(); ++i)
            if (const UIDrawCommand& c = backgroundLayers[l]->commands[i];
                CoversFrame(c, frameSize) && !c.gray) {
                clear = c.color;
                layerFrom = l;
                commandFrom = i + 1;
            }
    renderer->SetClearColor(clear);
    renderer->SetFramePlacement(drawable, frameOrigin);
    renderer->BeginFrame(frameSize.x, frameSize.y);
    if (!hidden)
        for (size_t l = layerFrom; l < backgroundLayers.size(); ++l) {
            const UIDrawList& layer = *backgroundLayers[l];
            if (l != layerFrom || commandFrom == 0) {
                renderer->DrawUi(layer);
            } else if (commandFrom < layer.commands.size()) {
                UIDrawList rest;
                rest.commands.assign(layer.commands.begin() + static_cast<long>(commandFrom),
                                     layer.commands.end());
                renderer->DrawUi(rest);
            }
        }
    renderer->SetSceneHidden(hidden);
    for (Node* root : roots) renderer->DrawScene(*root);
    renderer->SetSceneHidden(false);
    for (size_t l = coverLayer; l < layers.size(); ++l) {
        if (l != coverLayer || coverCommand == 0) {
            renderer->DrawUi(*layers[l]);
            continue;
        }
        UIDrawList rest;
        rest.commands.assign(layers[l]->commands.begin() + static_cast<long>(coverCommand),
                             layers[l]->commands.end());
        renderer->DrawUi(rest);
    }
    renderer->EndFrame();
}

void RenderModule::Update(const Time& time) {
    // Effects step even with a null renderer, so particle lifetimes and random draws advance
    // without any drawing.
    for (Node* root : roots) StepEffects(*root, time.DeltaTime(), time.UnscaledDeltaTime());
    if (!renderer->IsNull()) Draw();
}

}  // namespace engine
