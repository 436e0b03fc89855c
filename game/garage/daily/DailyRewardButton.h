#pragma once

#include <string>

#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
}

namespace game {

// The garage's calendar button: opens the daily reward, shows a badge while today's prize waits,
// and opens the calendar by itself once a local day, at the first garage visit after the
// onboarding guide.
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
};

}  // namespace game
