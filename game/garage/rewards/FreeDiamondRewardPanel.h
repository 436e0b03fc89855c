#pragma once

#include <functional>

#include "engine/tween/TweenHandle.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The garage's free-diamond panel: counts down to the next free diamonds, pulses when they can
// be collected and collects them on a tap. Children: "CountDown" and "RewardCount" texts and an
// optional "Light" band that sweeps across. The diamonds are in the save when the tap is taken;
// `onCollected` only shows them flying to the counter.
class FreeDiamondRewardPanel final : public StaticUIElement {
public:
    static constexpr const char* kCollectText = "COLLECT";

    explicit FreeDiamondRewardPanel(engine::Node& owner) : StaticUIElement(owner) {}

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose() override;

    void RefreshTimerOnce();
    void OnClicked();
    void EnableRootScaleAnimation(bool isEnable);

    const engine::Text& CountDownText() const { return *countDownTimerText; }
    const engine::Text& RewardCountText() const { return *rewardCountText; }
    bool IsRootScaling() const { return isRootScaling; }

    // The garage's burst of `count` diamond icons from the panel to its counter, shown only.
    std::function<void(int count, engine::Node& from)> onCollected;
    float flowLightOnceDuration = 0.2f;
    float flowLightIntervalTime = 0.5f;

private:
    void Hide();

    engine::Text* countDownTimerText = nullptr;
    engine::Text* rewardCountText = nullptr;
    // Says what the countdown is for until the first diamonds are collected.
    engine::Node* captionNode = nullptr;
    engine::RectTransform* flowLight = nullptr;
    float refreshTimer = 0;
    bool isRootScaling = false;
    engine::TweenHandle rootScale;
    engine::TweenHandle flowLightSequence;
};

}  // namespace game
