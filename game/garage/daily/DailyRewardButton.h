#pragma once

#include <string>

#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
}

namespace game {

// The garage's calendar button: opens the daily reward, shows a badge while today's prize waits,
// and opens the calendar by itself at the first garage visit of a local day once the onboarding
// guide is done.
class DailyRewardButton final : public StaticUIElement {
public:
    explicit DailyRewardButton(engine::Node& owner) : StaticUIElement(owner) {}

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose() override;

    engine::Button& Button() const { return *button; }
    bool IsBadgeShown() const;

private:
    void Refresh();
    void TryOpenByItself();

    engine::Button* button = nullptr;
    engine::Node* badge = nullptr;
    float refreshTimer = 0;
    bool pulsing = false;
    // The day the calendar last opened by itself in this run (the garage form may be rebuilt).
    static inline std::string openedByItselfOn;
};

}  // namespace game
