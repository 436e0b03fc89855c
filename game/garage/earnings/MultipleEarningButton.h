#pragma once

#include "engine/events/Subscription.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class UIImage;

}  // namespace engine

namespace game {

class OnCoinRainMultipleEarningStatusChangedEventArgs;

// The coin-rain button of the garage: a rewarded advertisement starts the rain; a badge counts
// its time down.
class MultipleEarningButton final : public StaticUIElement {
public:
    explicit MultipleEarningButton(engine::Node& owner) : StaticUIElement(owner) {}
    ~MultipleEarningButton() override;

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose() override;

    // Without a value the countdown runs the rain's whole time.
    void StartTimer(float countDownTimer = -1);
    void StopTimer();

    engine::Button& Button() const { return *button; }
    bool IsTimerShown() const { return timerRunning; }
    const engine::Text& TimerText() const { return *timerText; }

    float timerHidePosY = 90;

private:
    void OnTap();
    void CheckRewardAd();
    void ShowSeconds();
    void OnCoinRainStatusChanged(const OnCoinRainMultipleEarningStatusChangedEventArgs& args);

    engine::Button* button = nullptr;
    engine::UIImage* buttonImage = nullptr;
    engine::RectTransform* timerRectTransform = nullptr;
    engine::Text* timerText = nullptr;
    float checkRewardAdStatusTimer = 0;
    float countDownSeconds = 0;
    float countDownElapsed = 0;
    bool timerRunning = false;
    engine::Subscription subscription;
};

}  // namespace game
