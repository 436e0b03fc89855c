/*
 * Turns a text widget into one draw command, scaling its sizes to pixels.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::Draw(const UIDrawPlacement& placement, UIDrawList& out) const {
    if (text.empty()) return;
    UIDrawCommand c = BaseCommand(UIDrawCommand::Kind::Text, placement);
    if (c.color.a <= 0) return;
    c.text = text;
    c.font = font;
    c.fontSize = fontSize * placement.scale;
    c.align = alignment;
    c.outlineWidth = outlineWidth * placement.scale;
    c.outlineColor = outlineColor;
    // Fades the outline with the text: alphas 1, 0.5, 0.5 and 0.6 give 0.15.
    c.outlineColor.a *= placement.alpha * Color().a * Tint().a;
    out.commands.push_back(std::move(c));
}

}  // namespace engine
