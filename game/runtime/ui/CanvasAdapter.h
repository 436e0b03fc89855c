#pragma once

#include "engine/ui/UIBehaviour.h"

namespace game {

// On screens wider than 9:16 the canvas keeps the reference height instead of the width, so a
// portrait layout is not cut at the bottom; the form on the same node hears of the change.
class CanvasAdapter final : public engine::UIBehaviour {
public:
    explicit CanvasAdapter(engine::Node& owner) : UIBehaviour(owner) {}

    void Awake() override { Adapt(); }
    void Adapt();
};

}  // namespace game
