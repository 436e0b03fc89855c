#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Module.h"
#include "engine/render/Renderer.h"

namespace engine {

class Node;
struct UIDrawList;
struct UIDrawCommand;

// The frame's drawing step: advances particles and trails under the registered scene roots
// (in headless runs too, so effects behave the same), then has the renderer draw the scenes
// and the interface layers in the order they were added.
class RenderModule final : public Module {
public:
    explicit RenderModule(std::unique_ptr<Renderer> renderer);
    ~RenderModule() override;

    static RenderModule* Current();  // the running engine's, or null

    Renderer& GetRenderer() { return *renderer; }
    void SetFrameSize(int width, int height) { frameSize = {width, height}; }
    glm::ivec2 FrameSize() const { return frameSize; }
    // The frame inside a larger drawable (see Renderer::SetFramePlacement); zero: the whole one.
    void SetFramePlacement(glm::ivec2 drawableSize, glm::ivec2 originFromBottomLeft) {
        drawable = drawableSize;
        frameOrigin = originFromBottomLeft;
    }
    void SetQuality(RenderQuality q) { renderer->SetQuality(q); }
    RenderQuality Quality() const { return renderer->Quality(); }

    void AddSceneRoot(Node* root);
    void RemoveSceneRoot(Node* root);
    void AddUiLayer(const UIDrawList* layer);
    // Drawn before the scenes, e.g. the interface's backdrop.
    void AddUiBackgroundLayer(const UIDrawList* layer);
    void RemoveUiLayer(const UIDrawList* layer);
    const std::vector<Node*>& SceneRoots() const { return roots; }

    // Steps every particle system and trail active under root.
    static void StepEffects(Node& root, float deltaTime, float unscaledDeltaTime);
    // Draws one frame now (Update does the same after stepping effects).
    void Draw();
    // Whether an interface command paints every pixel of a frame of that size opaquely.
    static bool CoversFrame(const UIDrawCommand& c, glm::ivec2 size);

    void Update(const Time& time) override;

private:
    std::unique_ptr<Renderer> renderer;
    std::vector<Node*> roots;
    std::vector<const UIDrawList*> layers;
    std::vector<const UIDrawList*> backgroundLayers;
    glm::ivec2 frameSize{720, 1280};
    glm::ivec2 drawable{0};
    glm::ivec2 frameOrigin{0};
};

}  // namespace engine
