#pragma once

#include <glm/vec4.hpp>

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace game {

class MultiClickInvoker;
class ToggleButton;

// The settings window: the sound, vibration and ghost car switches, and a hidden quick-tap area that opens
// the advertising debugger. A switch that is off is grey and says OFF, not only a crossed icon.
class SettingForm final : public UIFormBase {
public:
    explicit SettingForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    static constexpr glm::vec4 kOnColor{0.24f, 0.86f, 0.52f, 1.0f};
    static constexpr glm::vec4 kOffColor{0.60f, 0.63f, 0.68f, 1.0f};

private:
    void Refresh();

    engine::Button* closeButton = nullptr;
    engine::Node* windowRoot = nullptr;
    ToggleButton* soundToggleButton = nullptr;
    ToggleButton* vibrationToggleButton = nullptr;
    // The ghost of the best race on the road style.
    ToggleButton* ghostToggleButton = nullptr;
    MultiClickInvoker* adMediationDebuggerButton = nullptr;
    engine::Text* soundStateText = nullptr;
    engine::Text* vibrationStateText = nullptr;
    engine::Text* ghostStateText = nullptr;
};

}  // namespace game
