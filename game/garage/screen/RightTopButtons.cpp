/*
 * Shows the lucky-wheel button from the required player level and pulses it while a spin is
 * affordable. OnOpen sets the visibility and the first pulse, then subscribes; after that, diamond
 * and advertisement-count events and a once-a-second poll lead back to CheckLuckyWheelCanPlay,
 * which decides afresh from the save. OnClose ends both the subscriptions and the pulse.
 */
#include "game/garage/screen/RightTopButtons.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/garage/common/GarageAds.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/RequireComponent.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

RightTopButtons::~RightTopButtons() = default;

void RightTopButtons::OnInit() {
    luckyWheelButton = &RequireComponent<engine::Button>(GetNode(), "LuckyWheelButton", "RightTopButtons");
    luckyWheelButton->AddClickListener([] { UIUtility::OpenForm(FormType::LuckyWheelForm); });
}

void RightTopButtons::Subscribe() {
    // Keeps a repeated open from registering the handlers twice.
    if (!subscriptions.empty()) return;
    auto& events = engine::Engine::Current().Events();
    subscriptions.push_back(events.Listen(this, &RightTopButtons::OnPlayerLevelUp));
    subscriptions.push_back(events.Listen(GameEventID::OnLuckyWheelTodayWatchAdRemainedCountChanged, this,
                                          &RightTopButtons::OnCheck));
    subscriptions.push_back(
        events.Listen(GameEventID::OnDiamondCountChanged, this, &RightTopButtons::OnCheck));
}

void RightTopButtons::OnOpen() {
    const GameDataSystem* data = GameDataSystem::Get();
    // With no save data the button stays hidden.
    luckyWheelButton->GetNode().SetActive(
        data && data->PlayerLevel() >= SettingUtility::GameSetting().luckyWheelActivePlayerLevel);
    CheckLuckyWheelCanPlay();
    Subscribe();
}

void RightTopButtons::OnClose() {
    subscriptions.clear();
    pulse.Kill();
}

void RightTopButtons::OnUpdate(float, float realElapseSeconds) {
    // An advertisement becoming ready changes the pulse too; nothing announces it.
    adCheckTimer += realElapseSeconds;
    if (adCheckTimer < 1) return;
    adCheckTimer = 0;
    // The poll only looks for a reason to start. A running pulse is left alone, because checking
    // again would restart it from normal size every second.
    if (!pulse.IsActive() && GarageAds::CanShowReward()) CheckLuckyWheelCanPlay();
}

void RightTopButtons::OnPlayerLevelUp(const OnPlayerLevelUpEventArgs& args) {
    // Only ever shows the button; hiding it is decided in OnOpen.
    if (args.newLevel >= SettingUtility::GameSetting().luckyWheelActivePlayerLevel)
        luckyWheelButton->GetNode().SetActive(true);
}

void RightTopButtons::OnCheck(const engine::GameEventArgs&) { CheckLuckyWheelCanPlay(); }

void RightTopButtons::CheckLuckyWheelCanPlay() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    engine::Node& image = luckyWheelButton->GetNode();
    pulse.Kill();
    // A killed tween leaves the scale wherever it was, so it is put back to 1 before deciding.
    // Otherwise the button could stay enlarged when no spin is affordable.
    image.SetLocalScale(glm::vec3(1.0f));
    const GameSetting& setting = SettingUtility::GameSetting();
    // Must come before the remaining count is read, so that the test below uses the refreshed
    // daily figure.
    data->RefreshLuckyWheelTodayWatchAdCount(setting.luckyWheelDailyWatchAdCount);
    const bool adSpin = data->LuckyWheelTodayWatchAdRemainedCount() > 0 && GarageAds::CanShowReward();
    // Pulses only for a spin the player can take now.
    if (data->DiamondCount() < setting.luckyWheelDiamondCost && !adSpin) return;
    // Each leg takes half of buttonScaleUpTime and the yoyo plays it back, so with the defaults
    // the button grows to 1.1 in 0.5 seconds and shrinks in another 0.5, one full beat per second.
    pulse = engine::NodeTween::Scale(image, buttonScaleUpSize, buttonScaleUpTime * 0.5f)
                .SetEase(engine::EasingFunction::Ease::EaseInOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetIgnoreTimeScale();
}

}  // namespace game
