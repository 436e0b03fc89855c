#pragma once

#include <functional>
#include <string>

#include "engine/ui/UIBehaviour.h"

namespace engine {
class Button;
}

namespace game {

// A button that shows one of two sprites (sound on / off).
class ToggleButton final : public engine::UIBehaviour {
public:
    explicit ToggleButton(engine::Node& owner) : UIBehaviour(owner) {}

    std::string activeSprite;
    std::string deActiveSprite;

    engine::Button* GetButton() const;
    void Toggle(bool isActive);
    // The button's click event; returns the listener id.
    int OnClick(std::function<void()> listener);
};

}  // namespace game
