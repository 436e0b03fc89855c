#pragma once

#include "engine/ui/UiBehaviour.h"

namespace game {

// On a clickable interface element: every click plays the button sound.
class ClickAudioPlayer final : public engine::UiBehaviour {
public:
    explicit ClickAudioPlayer(engine::Node& owner) : UiBehaviour(owner) {}
    void Awake() override;
};

}  // namespace game
