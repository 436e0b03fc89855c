/*
 * Polls the save twice a second to drive the badge and the pulse, and to open the calendar
 * unasked. Refresh and TryOpenByItself both ask DailyRewardRules::CanClaim with the local day, so
 * a change of day is noticed while the garage stays open. The date of the last unasked opening is
 * kept in the save, not in this object.
 */
#include "game/garage/daily/DailyRewardButton.h"
#include "game/data/save/LocalDate.h"

#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "game/data/save/GameDataSystem.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/common/GarageWindows.h"
#include "game/garage/common/GuideProgress.h"
#include "game/garage/daily/DailyRewardRules.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/RequireComponent.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void DailyRewardButton::OnInit() {
    button = &RequireComponent<engine::Button>(GetNode(), "", "DailyRewardButton");
    badge = GetNode().Find("Badge");
    button->AddClickListener([] {
        GarageFeedback::PlayButtonClick();
        UIUtility::OpenForm(FormType::DailyRewardForm);
    });
}

void DailyRewardButton::OnOpen() {
    refreshTimer = 0;
    Refresh();
}

// Clearing pulsing matters as much as stopping the tween: Refresh acts only on a change, so a
// stale true would keep the pulse from starting at the next open.
void DailyRewardButton::OnClose() {
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&GetNode());
    GetNode().SetLocalScale(glm::vec3(1.0f));
    pulsing = false;
}

// Counts real seconds, so the half-second check does not depend on the game's time scale. OnOpen
// resets the timer and only refreshes, so the calendar opens by itself half a second later at the
// earliest.
void DailyRewardButton::OnUpdate(float, float realElapseSeconds) {
    refreshTimer += realElapseSeconds;
    if (refreshTimer < 0.5f) return;
    refreshTimer = 0;
    Refresh();
    TryOpenByItself();
}

bool DailyRewardButton::IsBadgeShown() const { return badge && badge->ActiveSelf(); }

void DailyRewardButton::Refresh() {
    GameDataSystem* data = GameDataSystem::Get();
    const bool waiting = data && DailyRewardRules::CanClaim(data->Data(), data->LocalToday());
    if (badge) badge->SetActive(waiting);
    // Without this test the pulse would restart from scale 1 at every half-second check.
    if (waiting == pulsing) return;
    pulsing = waiting;
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&GetNode());
    GetNode().SetLocalScale(glm::vec3(1.0f));
    // Swings between 1 and 1.12 without end, until Refresh or OnClose kills it.
    if (waiting) engine::NodeTween::Scale(GetNode(), 1.12f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

// The conditions are tested again at each check, and the day is marked only once all of them pass.
// A try blocked by a window or the guide is therefore repeated, not lost for the day.
void DailyRewardButton::TryOpenByItself() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data || data->RaceLevel() <= 1) return;
    // A missing guide system does not hold the calendar back.
    if (const auto* guide = SystemEntry::Get<GuideProgress>(SystemID::GuideSystem);
        guide && (!guide->IsAllGuideComplete() || guide->IsGuiding()))
        return;
    if (UIUtility::IsFormOpenedOrOpening(FormType::LoadingForm)) return;
    // Not over or under a window the player opened (the missions, the shop...): beneath one its
    // buttons cannot be reached. It comes once the garage is in view again.
    for (int type : kGarageWindows)
        if (UIUtility::IsFormOpenedOrOpening(type)) return;
    const auto today = data->LocalToday();
    const std::string date = FormatDate(today);
    if (data->Data().dailyRewardShownDate == date || !DailyRewardRules::CanClaim(data->Data(), today)) return;
    // Marked and saved before the form is queued, so closing the calendar without collecting does
    // not bring it up again the same day, even after a restart.
    data->EditData().dailyRewardShownDate = date;
    data->SaveData();
    UIUtility::OpenFormInQueue(FormType::DailyRewardForm);
}

}  // namespace game
