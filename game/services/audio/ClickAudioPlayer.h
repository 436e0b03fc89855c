#pragma once

#include "engine/ui/UIBehaviour.h"

namespace game {

// On a clickable interface element: every click plays the button sound.
class ClickAudioPlayer final : public engine::UIBehaviour {
public:
    explicit ClickAudioPlayer(engine::Node& owner) : UIBehaviour(owner) {}
    void Awake() override;
};

}  // namespace game
