#pragma once

#include "engine/ui/UiBehaviour.h"

namespace engine {

// Clips the drawing and touch input of the node's children to the node's rectangle (scroll view
// viewports).
class RectMask final : public UiBehaviour {
public:
    explicit RectMask(Node& owner) : UiBehaviour(owner) {}
};

}  // namespace engine
