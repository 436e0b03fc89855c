#pragma once

#include "engine/tween/TweenSequence.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
}

namespace game {

// Keeps a rewarded-ad button grey and dead while no ad is ready, and shakes it while one is.
// Sits on the button's node inside a form.
class RewardAdButtonInteractUpdater final : public StaticUIElement {
public:
    explicit RewardAdButtonInteractUpdater(engine::Node& owner) : StaticUIElement(owner) {}

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose() override;

    engine::Button* TargetButton() const { return targetButton; }
    bool IsShaking() const { return shake.IsActive(); }
    // Checks at once instead of at the next interval.
    void CheckNow();

    float checkInterval = 1;
    bool shakeWhenRewardAdReady = true;
    float rewardAdButtonShakeAngle = 10;
    float rewardAdButtonShakeDuration = 1;
    int rewardAdButtonShakeCount = 5;
    float rewardAdButtonShakeInterval = 1;

private:
    void Disable();
    void StopShake();

    engine::Button* targetButton = nullptr;
    float checkTimer = 0;
    engine::TweenSequence shake;
};

}  // namespace game
