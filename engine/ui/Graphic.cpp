/*
 * Copies the placement and the graphic's own look into a new draw command.
 */
#include "engine/ui/Graphic.h"

namespace engine {

UIDrawCommand Graphic::BaseCommand(UIDrawCommand::Kind kind, const UIDrawPlacement& placement) const {
    UIDrawCommand c;
    c.kind = kind;
    c.min = placement.min;
    c.max = placement.max;
    c.pivot = placement.pivot;
    c.rotationDegrees = placement.rotationDegrees;
    c.color = color * tint;
    // Multiplies into the alpha left by colour and tint: 0.5 under groups totalling 0.5 draws at
    // 0.25.
    c.color.a *= placement.alpha;
    c.clipMin = placement.clipMin;
    c.clipMax = placement.clipMax;
    c.gray = gray;
    c.graySaturation = graySaturation;
    c.grayBrightness = grayBrightness;
    return c;
}

}  // namespace engine
