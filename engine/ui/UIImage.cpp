/*
 * Turns the image's settings into one draw command appended to the list. Nothing is appended when
 * the colour is fully transparent or a Filled image has no fill amount left.
 */
#include "engine/ui/UIImage.h"

namespace engine {

void UIImage::Draw(const UIDrawPlacement& placement, UIDrawList& out) const {
    UIDrawCommand c = BaseCommand(UIDrawCommand::Kind::Image, placement);
    if (c.color.a <= 0) return;
    if (type == Type::Filled) {
        if (fillAmount <= 0) return;
        c.fill = fillMethod;
        c.fillAmount = fillAmount;
        c.fillOrigin = fillOrigin;
        c.fillClockwise = fillClockwise;
    }
    c.sprite = sprite;
    c.preserveAspect = preserveAspect;
    c.cornerRadius = cornerRadius * placement.scale;
    out.commands.push_back(std::move(c));
}

}  // namespace engine
