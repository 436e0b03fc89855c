/*
 * Swaps the sprite on the button's graphic and hands click listeners to the button on the same
 * node.
 */
#include "game/runtime/common/ToggleButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"

namespace game {

engine::Button* ToggleButton::GetButton() const { return GetNode().Get<engine::Button>(); }

void ToggleButton::Toggle(bool isActive) {
    engine::Button* button = GetButton();
    // The node's own image is used only when there is no button; a target graphic that is not a
    // UIImage leaves the sprite unchanged.
    auto* image =
        button ? dynamic_cast<engine::UIImage*>(button->TargetGraphic()) : GetNode().Get<engine::UIImage>();
    if (image) image->SetSprite(isActive ? activeSprite : deActiveSprite);
}

int ToggleButton::OnClick(std::function<void()> listener) {
    engine::Button* button = GetButton();
    return button ? button->AddClickListener(std::move(listener)) : 0;
}

}  // namespace game
