#pragma once

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

class MultiClickInvoker;
class ToggleButton;

// The settings window: the sound, vibration and ghost car switches, and a hidden quick-tap area that opens
// the advertising debugger.
class SettingForm final : public UIFormBase {
public:
    explicit SettingForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

private:
    void Refresh();

    engine::Button* closeButton = nullptr;
    engine::Node* windowRoot = nullptr;
    ToggleButton* soundToggleButton = nullptr;
    ToggleButton* vibrationToggleButton = nullptr;
    // The ghost of the best race on the road style.
    ToggleButton* ghostToggleButton = nullptr;
    MultiClickInvoker* adMediationDebuggerButton = nullptr;
};

}  // namespace game
