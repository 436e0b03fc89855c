#pragma once

#include <vector>

#include "engine/events/Subscription.h"
#include "engine/tween/TweenHandle.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
class GameEventArgs;

}  // namespace engine

namespace game {

class OnPlayerLevelUpEventArgs;

// The lucky-wheel button of the garage: shown from the level that opens the wheel, pulsing
// while a spin can be paid for with diamonds or an advertisement.
class RightTopButtons final : public StaticUIElement {
public:
    explicit RightTopButtons(engine::Node& owner) : StaticUIElement(owner) {}
    ~RightTopButtons() override;

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose() override;
    void CheckLuckyWheelCanPlay();

    engine::Button& LuckyWheelButton() const { return *luckyWheelButton; }
    bool IsPulsing() const { return pulse.IsActive(); }

    float buttonScaleUpSize = 1.1f;
    float buttonScaleUpTime = 1;

private:
    void Subscribe();
    void OnPlayerLevelUp(const OnPlayerLevelUpEventArgs& args);
    void OnCheck(const engine::GameEventArgs& e);

    engine::Button* luckyWheelButton = nullptr;
    engine::TweenHandle pulse;
    float adCheckTimer = 0;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
