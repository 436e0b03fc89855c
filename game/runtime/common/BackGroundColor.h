#pragma once

#include <glm/vec4.hpp>

#include "engine/ui/UIBehaviour.h"

namespace engine {
class UIImage;
class UIFormModule;
}  // namespace engine

namespace game {

// The full-screen background behind every form: its colour can be changed and restored from
// anywhere. Both do nothing while no background exists.
class BackGroundColor final : public engine::UIBehaviour {
public:
    explicit BackGroundColor(engine::Node& owner) : UIBehaviour(owner) {}
    ~BackGroundColor() override;

    static BackGroundColor* instance;

    // Builds the background under the form module's canvas, behind every form group.
    static BackGroundColor& CreateInstance(engine::UIFormModule& module, const glm::vec4& color);

    static void SetColor(const glm::vec4& color);
    static void ResetColor();

    void Awake() override;
    engine::UIImage* BgImage() const { return bgImage; }
    const glm::vec4& OriginColor() const { return originColor; }

private:
    engine::UIImage* bgImage = nullptr;
    glm::vec4 originColor{1.0f};
};

}  // namespace game
