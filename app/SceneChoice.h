#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "app/scenes/ShowcaseScene.h"
#include "engine/render/RenderModule.h"

namespace app {

// The scene a screenshot or the window shows: the game's demonstration scene, or a placeholder for a
// game scene that is not built yet.
class SceneChoice {
public:
    SceneChoice(const std::string& name, glm::vec2 screen) {
        if (name == "showcase")
            showcase = std::make_unique<app::ShowcaseScene>(screen);
        else
            placeholder = std::make_unique<app::PlaceholderScene>(name == "race" ? "Race" : "Garage", screen);
    }
    void Register(engine::RenderModule& render) {
        render.AddSceneRoot(Root());
        render.AddUiLayer(Ui());
    }
    void Unregister(engine::RenderModule& render) {
        render.RemoveSceneRoot(Root());
        render.RemoveUiLayer(Ui());
    }
    void Update(float dt) {
        if (showcase) showcase->Update(dt);
    }
    void Resize(glm::vec2 screen) {
        if (showcase) showcase->SetScreenSize(screen);
    }

private:
    engine::Node* Root() { return showcase ? &showcase->Root() : &placeholder->Root(); }
    const engine::UIDrawList* Ui() { return showcase ? &showcase->Ui() : &placeholder->Ui(); }

    std::unique_ptr<app::ShowcaseScene> showcase;
    std::unique_ptr<app::PlaceholderScene> placeholder;
};

}  // namespace app
