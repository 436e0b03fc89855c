#pragma once

#include <glm/vec4.hpp>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

// Where a graphic lands on screen this frame, worked out by the layout pass.
struct UIDrawPlacement {
    glm::vec2 min{0.0f};  // unrotated screen rectangle
    glm::vec2 max{0.0f};
    glm::vec2 pivot{0.5f};  // inside the rectangle, from its top-left corner
    float rotationDegrees = 0;
    float scale = 1;  // screen pixels per canvas unit (for font sizes and radii)
    float alpha = 1;  // product of the canvas groups above
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipMax{0.0f};
};

// Something the interface draws on its node's rectangle; by default it also catches touches.
class Graphic : public UIBehaviour {
public:
    static constexpr unsigned kAttachmentKinds = UIBehaviour::kAttachmentKinds | kGraphicBit;
    using KindsOwner = Graphic;
    unsigned Kinds() const override { return kAttachmentKinds; }

    explicit Graphic(Node& owner) : UIBehaviour(owner) {}

    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    void SetAlpha(float a) { color.a = a; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    // Drawn desaturated (disabled look).
    bool Gray() const { return gray; }
    void SetGray(bool value) { gray = value; }
    // How the grey look desaturates and darkens (from the interface's grey material).
    void SetGrayLook(float saturation, float brightness) {
        graySaturation = saturation;
        grayBrightness = brightness;
    }
    float GraySaturation() const { return graySaturation; }
    float GrayBrightness() const { return grayBrightness; }
    // Colour multiplier set by buttons for their normal, pressed and disabled looks.
    const glm::vec4& Tint() const { return tint; }
    void SetTint(const glm::vec4& value) { tint = value; }

    // Appends this graphic's draw commands.
    virtual void Draw(const UIDrawPlacement& placement, UIDrawList& out) const = 0;

protected:
    // A command with the shared fields filled in.
    UIDrawCommand BaseCommand(UIDrawCommand::Kind kind, const UIDrawPlacement& placement) const;

private:
    glm::vec4 color{1.0f};
    glm::vec4 tint{1.0f};
    bool raycastTarget = true;
    bool gray = false;
    float graySaturation = 0;
    float grayBrightness = 0.85f;
};

}  // namespace engine
