/*
 * Holds the string, face, size, alignment and outline that Draw copies into a draw command. The
 * setters only store their values, so a change shows at the next Draw.
 */
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A line (or lines) of text in one of the two faces: "display" (bold titles and numbers) or
// "body".
class Text final : public Graphic {
public:
    using Alignment = UIDrawCommand::Align;

    // Labels start out not being raycast targets; call SetRaycastTarget(true) for one that should
    // be.
    explicit Text(Node& owner) : Graphic(owner) { SetRaycastTarget(false); }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    const std::string& Font() const { return font; }
    void SetFont(std::string value) { font = std::move(value); }
    float FontSize() const { return fontSize; }
    void SetFontSize(float value) { fontSize = value; }
    Alignment GetAlignment() const { return alignment; }
    void SetAlignment(Alignment value) { alignment = value; }
    const glm::vec4& OutlineColor() const { return outlineColor; }
    void SetOutlineColor(const glm::vec4& value) { outlineColor = value; }
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float value) { outlineWidth = value; }

    void Draw(const UIDrawPlacement& placement, UIDrawList& out) const override;

private:
    std::string text;
    std::string font = "body";
    // In canvas units: at a placement scale of 0.5 the default is drawn 20 pixels high.
    float fontSize = 40;
    Alignment alignment = Alignment::Center;
    glm::vec4 outlineColor{0, 0, 0, 1};
    // Zero means no outline, so outlineColor has no effect until a width is set.
    float outlineWidth = 0;
};

}  // namespace engine
