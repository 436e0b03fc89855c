#pragma once

#include "engine/ui/UIBehaviour.h"

namespace game {

// Keeps a panel out of the notch: on a screen whose safe area is smaller than the screen, the
// rectangle stretches over its parent and is inset at the top and bottom by the unsafe bands.
class RectTransformNotchAdapter final : public engine::UIBehaviour {
public:
    explicit RectTransformNotchAdapter(engine::Node& owner) : UIBehaviour(owner) {}

    void Awake() override { Adapt(); }
    void Adapt();
};

}  // namespace game
