#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// Draws nothing but catches touches on its rectangle (invisible buttons, touch pads, blockers).
class HitArea : public Graphic {
public:
    explicit HitArea(Node& owner) : Graphic(owner) {}
    void Draw(const UIDrawPlacement&, UIDrawList&) const override {}
};

}  // namespace engine
