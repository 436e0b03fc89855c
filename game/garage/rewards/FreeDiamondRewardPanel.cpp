/*
 * Draws the state of FreeDiamondSystem and passes taps on to it; the countdown itself is not kept
 * here. About once a second RefreshTimerOnce reads the remaining seconds and switches between a
 * running clock and the pulsing collect text. A tap goes through TryGetDiamond, which decides
 * whether anything is paid, and the panel then redraws or hides itself. Two tweens run beside
 * this, the pulse and the light band, and OnClose ends both.
 */
#include "game/garage/rewards/FreeDiamondRewardPanel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/garage/rewards/FreeDiamondSystem.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void FreeDiamondRewardPanel::OnInit() {
    countDownTimerText = GetNode().Find("CountDown")->Get<engine::Text>();
    rewardCountText = GetNode().Find("RewardCount")->Get<engine::Text>();
    // Beside the panel, not in it: the panel clips its light band to itself.
    if (engine::Node* parent = GetNode().Parent()) captionNode = parent->Find("FreeDiamondsCaption");
    if (auto* light = GetNode().Find("Light")) flowLight = engine::RectTransform::Of(*light);
    UIUtility::AddEventListener(&GetNode(), engine::UIEventKind::PointerClick,
                                [this](engine::PointerEventData&) { OnClicked(); });
}

void FreeDiamondRewardPanel::Hide() {
    SetAvailable(false);
    GetNode().SetActive(false);
}

void FreeDiamondRewardPanel::OnOpen() {
    if (!FreeDiamondSystem::Get()) {
        Hide();
        return;
    }
    refreshTimer = 0;
    std::string reward = "x";
    reward += NumberUtility::ToUnitString(SettingUtility::GameSetting().freeDiamondRewardCount);
    rewardCountText->SetText(reward);
    RefreshTimerOnce();
    // Opening again while the band is still moving must not start a second sequence on the same
    // node.
    if (flowLight && !flowLightSequence.IsActive()) {
        // A light band sweeps across the panel, then rests.
        const float width = engine::RectTransform::Of(GetNode())->SizeDelta().x;
        // With a width of 300 the band runs from x -300 to 300 in flowLightOnceDuration, waits
        // there for flowLightIntervalTime, and the callback puts it back at -300 for the next
        // loop.
        auto sweep = engine::TweenManager::Current().Sequence();
        sweep
            .Append(engine::TweenManager::Current()
                        .To([this] { return flowLight->AnchoredPosition().x; },
                            [this](float x) {
                                flowLight->SetAnchoredPosition({x, 0});
                            },
                            width, flowLightOnceDuration)
                        .SetIgnoreTimeScale())
            .AppendInterval(flowLightIntervalTime)
            .AppendCallback([this, width] {
                flowLight->SetAnchoredPosition({-width, 0});
            });
        sweep.SetLoops(-1);
        sweep.SetTarget(flowLight);
        flowLight->SetAnchoredPosition({-width, 0});
        flowLightSequence = sweep;
    }
}

void FreeDiamondRewardPanel::OnClose() {
    flowLightSequence.Kill();
    EnableRootScaleAnimation(false);
}

void FreeDiamondRewardPanel::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    refreshTimer += elapseSeconds;
    if (refreshTimer < 1) return;
    // Subtracting 1 instead of clearing keeps the remainder: at 1.25 the text refreshes and 0.25
    // counts towards the next second.
    refreshTimer -= 1;
    RefreshTimerOnce();
}

void FreeDiamondRewardPanel::RefreshTimerOnce() {
    const auto* system = FreeDiamondSystem::Get();
    const float seconds = system ? system->NextFreeDiamondsCountDownSeconds() : 0;
    // A new player sees a timer and a number: the caption says they are free diamonds to come.
    const auto* data = GameDataSystem::Get();
    // The caption needs a running countdown, a loaded save and no collection so far; the first
    // collection removes it for good.
    if (captionNode) captionNode->SetActive(seconds > 0 && data && data->FreeDiamondGetTimes() == 0);
    if (seconds <= 0) {
        countDownTimerText->SetText(kCollectText);
        EnableRootScaleAnimation(true);
        return;
    }
    // Hours, minutes and seconds of the day; whole days are not shown.
    const long total = static_cast<long>(std::floor(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", (total / 3600) % 24, (total / 60) % 60, total % 60);
    countDownTimerText->SetText(text);
    EnableRootScaleAnimation(false);
}

void FreeDiamondRewardPanel::EnableRootScaleAnimation(bool isEnable) {
    // RefreshTimerOnce calls this every second with the same value. Without this test the pulse
    // would be killed and restarted each time.
    if (isEnable == isRootScaling) return;
    isRootScaling = isEnable;
    rootScale.Kill();
    // A pulse killed midway leaves the panel somewhere between 1 and 1.2, so the size is put back
    // before anything new starts.
    GetNode().SetLocalScale({1, 1, 1});
    if (isEnable)
        rootScale = engine::NodeTween::Scale(GetNode(), 1.2f, 1)
                        .SetLoops(-1, engine::LoopType::Yoyo)
                        .SetIgnoreTimeScale();
}

void FreeDiamondRewardPanel::OnClicked() {
    auto* system = FreeDiamondSystem::Get();
    // The last collection makes the system remove itself inside TryGetDiamond, so `system` is not
    // used after this line.
    if (!system || !system->TryGetDiamond()) return;
    if (onCollected) onCollected(SettingUtility::GameSetting().freeDiamondRewardCount, GetNode());
    EnableRootScaleAnimation(false);
    // After the last collection the system is on its way out: the panel goes with it.
    const auto* data = GameDataSystem::Get();
    // This is the same comparison the system makes. With a total of 5, the fourth collection gives
    // 4 < 5 and redraws the new countdown; the fifth gives 5 < 5 and hides the panel.
    if (data && data->FreeDiamondGetTimes() < SettingUtility::GameSetting().freeDiamondTotalGetCount)
        RefreshTimerOnce();
    else
        Hide();
}

}  // namespace game
