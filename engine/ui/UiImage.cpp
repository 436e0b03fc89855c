/*
 * Turns an image widget into one draw command, or none when nothing would show.
 */
#include "engine/ui/UiImage.h"

namespace engine {

void UiImage::Draw(const UiDrawPlacement& placement, UiDrawList& out) const {
    UiDrawCommand c = BaseCommand(UiDrawCommand::Kind::Image, placement);
    // The colour is read from the base command, so that has to be built first.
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
    // Scaled to match the placement: a radius of 8 at scale 1.5 becomes 12.
    c.cornerRadius = cornerRadius * placement.scale;
    out.commands.push_back(std::move(c));
}

}  // namespace engine
