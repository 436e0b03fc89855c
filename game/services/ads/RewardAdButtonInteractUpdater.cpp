/*
 * Polls the advertisement system while its form is open and switches the button on once a rewarded
 * ad can be shown. Opening and closing both put the button back to grey, so each opening starts
 * disabled until a check succeeds.
 */
#include "game/services/ads/RewardAdButtonInteractUpdater.h"

#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/ads/AdvertisementSystem.h"

namespace game {

void RewardAdButtonInteractUpdater::OnInit() { targetButton = GetNode().Get<engine::Button>(); }

void RewardAdButtonInteractUpdater::Disable() {
    if (!targetButton) return;
    UIUtility::GrayUI(targetButton->TargetGraphic(), true);
    targetButton->SetInteractable(false);
}

void RewardAdButtonInteractUpdater::StopShake() {
    shake.Kill();
    shake = {};
    // Killing the tween can leave the node in mid-swing, so the rotation is set back by hand.
    GetNode().SetLocalEulerAngles({0, 0, 0});
}

void RewardAdButtonInteractUpdater::OnOpen() {
    checkTimer = 0;
    Disable();
}

void RewardAdButtonInteractUpdater::OnClose() {
    Disable();
    // The shake loops without end and would not stop by itself.
    StopShake();
}

void RewardAdButtonInteractUpdater::OnUpdate(float elapseSeconds, float /*realElapseSeconds*/) {
    checkTimer += elapseSeconds;
    // With the default interval the first check comes about one second after opening.
    if (checkTimer < checkInterval) return;
    checkTimer = 0;
    CheckNow();
}

void RewardAdButtonInteractUpdater::CheckNow() {
    auto* ads = AdvertisementSystem::Get();
    if (!targetButton || !ads || !ads->CanShowReward()) return;
    UIUtility::GrayUI(targetButton->TargetGraphic(), false);
    targetButton->SetInteractable(true);
    if (!shakeWhenRewardAdReady) return;
    if (shake.IsActive()) {
        StopShake();
        return;
    }
    GetNode().SetLocalEulerAngles({0, 0, 0});
    shake = engine::TweenManager::Current().Sequence();
    shake
        .Append(engine::NodeTween::PunchRotation(GetNode(), {0, 0, rewardAdButtonShakeAngle},
                                                 rewardAdButtonShakeDuration, rewardAdButtonShakeCount, 1))
        .AppendInterval(rewardAdButtonShakeInterval);
    // -1 repeats forever: by default a 1 second punch and a 1 second pause, so one shake every 2
    // seconds.
    shake.SetLoops(-1);
}

}  // namespace game
