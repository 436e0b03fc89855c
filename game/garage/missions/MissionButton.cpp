/*
 * Shows on the garage's button how many missions are ready to claim, and opens the mission form on
 * a click. Opening tops up the board first, so the badge counts new goals too; after that the
 * count is polled on a timer.
 */
#include "game/garage/missions/MissionButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameDataSystem.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/missions/MissionSystem.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void MissionButton::OnInit() {
    button = GetNode().Get<engine::Button>();
    badge = GetNode().Find("Badge");
    engine::Node* text = badge ? badge->Find("Text") : nullptr;
    badgeText = text ? text->Get<engine::Text>() : nullptr;
    // A missing Badge leaves badgeText null as well, so this one test covers all three pointers,
    // and later methods use them unchecked.
    if (!button || !badgeText) throw GameLogicException("MissionButton: needs a button with Badge/Text");
    button->AddClickListener([] {
        GarageFeedback::PlayButtonClick();
        UIUtility::OpenForm(FormType::MissionForm);
    });
}

void MissionButton::OnOpen() {
    // A race just ended, or the player went up a level: new goals may be on offer.
    if (MissionSystem* missions = SystemEntry::Get<MissionSystem>(SystemID::MissionSystem);
        missions && missions->FillBoard())
        if (GameDataSystem* data = GameDataSystem::Get()) data->SaveData();
    // Starts a full half second from the refresh below.
    refreshTimer = 0;
    Refresh();
}

void MissionButton::OnUpdate(float, float realElapseSeconds) {
    // Real time, so the polling does not depend on game speed.
    refreshTimer += realElapseSeconds;
    if (refreshTimer < 0.5f) return;
    refreshTimer = 0;
    Refresh();
}

// Reads back what Refresh last wrote, so that text must stay a plain integer for stoi.
int MissionButton::BadgeCount() const { return badge->ActiveSelf() ? std::stoi(badgeText->GetText()) : 0; }

void MissionButton::Refresh() {
    const MissionSystem* missions = SystemEntry::Get<MissionSystem>(SystemID::MissionSystem);
    const int ready = missions ? missions->CompleteCount() : 0;
    badge->SetActive(ready > 0);
    badgeText->SetText(std::to_string(ready));
}

}  // namespace game
