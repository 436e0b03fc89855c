#pragma once

#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// The garage's missions button: opens the board and counts the goals ready to claim on its badge.
class MissionButton final : public StaticUIElement {
public:
    explicit MissionButton(engine::Node& owner) : StaticUIElement(owner) {}

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    engine::Button& Button() const { return *button; }
    // Goals ready to claim, as the badge shows them (0: no badge).
    int BadgeCount() const;

private:
    void Refresh();

    engine::Button* button = nullptr;
    engine::Node* badge = nullptr;
    engine::Text* badgeText = nullptr;
    float refreshTimer = 0;
};

}  // namespace game
