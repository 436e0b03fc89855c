/*
 * Starts the coin rain after a rewarded advertisement and shows a sliding badge with the time
 * left. The badge runs its own countdown on real time: it is given the length when the rain
 * starts, or the remaining time when the button opens during a rain, and it does not read the
 * system again. It hides when its own count runs out or when the rain is reported as ended,
 * whichever comes first. Once a second the button also checks whether an advertisement can be
 * shown, and greys itself out if not.
 */
#include "game/garage/earnings/MultipleEarningButton.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/earnings/IdleCoinEarningSystem.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

MultipleEarningButton::~MultipleEarningButton() {
    // Covers a button destroyed while still open. OnClose may start the hiding slide, so it is
    // left out once the engine is gone.
    if (subscription.Active() && engine::Engine::Exists()) OnClose();
}

void MultipleEarningButton::OnInit() {
    button = GetNode().Get<engine::Button>();
    buttonImage = GetNode().Get<engine::UIImage>();
    engine::Node* timer = GetNode().Find("Timer");
    engine::Node* text = GetNode().Find("Timer/Text");
    // The timer and its text are used without null checks later on, so a wrong layout is refused
    // here.
    if (!button || !timer || !text || !engine::RectTransform::Of(*timer) || !text->Get<engine::Text>())
        throw GameLogicException("MultipleEarningButton: needs a button with Timer/Text");
    timerRectTransform = engine::RectTransform::Of(*timer);
    timerText = text->Get<engine::Text>();
    button->AddClickListener([this] { OnTap(); });
    // The multiple the rain pays, as the data says.
    if (engine::Node* label = GetNode().Find("Label"))
        if (auto* text = label->Get<engine::Text>()) {
            std::string times = "X";
            times += std::to_string(SettingUtility::GameSetting().idleCoinRainMultiple);
            text->SetText(times);
        }
}

void MultipleEarningButton::OnOpen() {
    // The badge starts hidden at its outer position, whatever state the last opening left it in.
    timerRectTransform->SetAnchoredPosition({0, timerHidePosY});
    timerRectTransform->GetNode().SetActive(false);
    timerRunning = false;
    // Opening twice without a close must not listen twice.
    if (!subscription.Active())
        subscription =
            engine::Engine::Current().Events().Listen(this, &MultipleEarningButton::OnCoinRainStatusChanged);
    const auto* idle = IdleCoinEarningSystem::Get();
    // A rain that began before this opening goes on with the time it has left.
    if (idle && idle->IsMultipleEarningCoinRainActivating() && idle->MultipleEarningRemainedSeconds() > 0)
        StartTimer(idle->MultipleEarningRemainedSeconds());
    CheckRewardAd();
}

void MultipleEarningButton::OnClose() {
    StopTimer();
    subscription.Reset();
}

void MultipleEarningButton::CheckRewardAd() {
    const bool ready = GarageAds::CanShowReward();
    UIUtility::GrayUI(buttonImage, !ready);
    for (const char* child : {"Icon", "Ad"})
        if (engine::Node* node = GetNode().Find(child))
            UIUtility::GrayUI(node->Get<engine::UIImage>(), !ready);
    button->SetInteractable(ready);
}

void MultipleEarningButton::OnUpdate(float, float realElapseSeconds) {
    // Both clocks here use real seconds, so a changed time scale does not slow the badge.
    checkRewardAdStatusTimer += realElapseSeconds;
    if (checkRewardAdStatusTimer >= 1) {
        checkRewardAdStatusTimer = 0;
        CheckRewardAd();
    }
    if (!timerRunning) return;
    countDownElapsed += realElapseSeconds;
    if (countDownElapsed >= countDownSeconds) {
        StopTimer();
        return;
    }
    ShowSeconds();
}

void MultipleEarningButton::ShowSeconds() {
    // Reads one second below the time left: 2:59 right after a 180 s rain starts.
    const int s = std::max(0, static_cast<int>(countDownSeconds - 1 - std::floor(countDownElapsed)));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    timerText->SetText(text);
}

void MultipleEarningButton::StartTimer(float countDownTimer) {
    // Only a negative value stands for the full duration; 0 is taken as it is and ends at the next
    // update.
    countDownSeconds = countDownTimer >= 0
                           ? countDownTimer
                           : SettingUtility::GameSetting().idleCoinRainMultipleEarningDuration;
    countDownElapsed = 0;
    timerRunning = true;
    engine::Node& node = timerRectTransform->GetNode();
    // A hiding slide still under way would otherwise finish later and switch the badge off in the
    // middle of the new countdown.
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&node);
    node.SetActive(true);
    engine::UITween::AnchorPosY(*timerRectTransform, 0, 0.3f).SetIgnoreTimeScale();
    ShowSeconds();
}

void MultipleEarningButton::StopTimer() {
    // Both the countdown and the end-of-rain event lead here; the second call finds the timer
    // stopped and does not restart the slide.
    if (!timerRunning) return;
    timerRunning = false;
    engine::Node* node = &timerRectTransform->GetNode();
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(node);
    // The node is switched off only once it has slid out, so the movement stays visible.
    engine::UITween::AnchorPosY(*timerRectTransform, timerHidePosY, 0.3f)
        .SetIgnoreTimeScale()
        .OnComplete([node] { node->SetActive(false); });
}

void MultipleEarningButton::OnTap() {
    IdleCoinEarningSystem* idle = IdleCoinEarningSystem::Get();
    if (!idle || idle->IsMultipleEarningCoinRainActivating()) return;
    GarageAds::ShowReward("TripleReward", [this](bool ok) {
        // Looked up and checked again, since the system may have gone or a rain may have started
        // while the advertisement played.
        IdleCoinEarningSystem* rain = IdleCoinEarningSystem::Get();
        if (!ok || !rain || rain->IsMultipleEarningCoinRainActivating()) return;
        StartTimer();
        rain->ActiveMultipleEarning();
    });
}

void MultipleEarningButton::OnCoinRainStatusChanged(
    const OnCoinRainMultipleEarningStatusChangedEventArgs& args) {
    // The start of a rain is ignored here: OnTap has already started the countdown.
    if (!args.isEnable) StopTimer();
}

}  // namespace game
