/*
 * Draws the mission board row by row and lets the player claim finished goals. MissionSystem holds
 * the goals and their progress; the rows are only a view, redrawn on opening, twice a second and
 * after a claim. A claim goes through MissionSystem, while the garage's main form, if present,
 * animates the coins and diamonds.
 */
#include "game/garage/missions/MissionForm.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/MissionTable.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/common/GaragePurse.h"
#include "game/garage/daily/RewardIncome.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

// Puts the target into the first {0} of the row's text. A row without text falls back to its kind,
// so kind K with target 3 reads "K 3"; a text without {0} stays as it is.
std::string DescribeGoal(const MissionTableRow& row) {
    std::string text = row.Text().empty() ? row.Kind() + " {0}" : row.Text();
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(row.Target()));
    return text;
}

}  // namespace

void MissionForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    closeButton = &Bind<engine::Button>("Window/CloseButton");
    closeButton->AddClickListener([] {
        GarageFeedback::PlayButtonClick();
        UIUtility::CloseForm(FormType::MissionForm);
    });
    // Row i shows board slot i, but the nodes are numbered from 1: slot 0 is Mission1. The click
    // handler captures i by value, so each button keeps claiming its own slot.
    for (int i = 0; i < MissionSystem::kBoardSize; ++i) {
        const std::string path = "Window/Missions/Mission" + std::to_string(i + 1);
        Row& row = rows[static_cast<size_t>(i)];
        row.root = &BindNode(path);
        row.text = &Bind<engine::Text>(path + "/Text");
        row.bar = &BindNode(path + "/Bar");
        row.reward = &BindNode(path + "/Reward");
        row.fill = &Bind<engine::UIImage>(path + "/Bar/Fill");
        row.progress = &Bind<engine::Text>(path + "/Bar/Text");
        row.coins = &Bind<engine::Text>(path + "/Reward/Coins/Text");
        row.diamonds = &BindNode(path + "/Reward/Diamonds");
        row.diamondText = &Bind<engine::Text>(path + "/Reward/Diamonds/Text");
        row.claim = &Bind<engine::Button>(path + "/ClaimButton");
        row.empty = &BindNode(path + "/Empty");
        row.claim->AddClickListener([this, i] { OnClaim(i); });
    }
}

void MissionForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    if (MissionSystem* missions = SystemEntry::Get<MissionSystem>(SystemID::MissionSystem))
        if (missions->FillBoard())
            if (GameDataSystem* data = GameDataSystem::Get()) data->SaveData();
    // Fill the rows before the window pops in, so it never appears with old contents.
    Refresh();
    engine::Node& window = BindNode("Window");
    window.SetLocalScale(glm::vec3(0.0f));
    engine::UITween::PopIn(window, 0.3f).SetIgnoreTimeScale();
}

void MissionForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    refreshTimer += realElapseSeconds;
    if (refreshTimer >= 0.5f) {
        refreshTimer = 0;
        Refresh();
    }
}

// The bar as last drawn, which can trail the real progress until the next Refresh.
float MissionForm::ProgressFill(int i) const { return rows[static_cast<size_t>(i)].fill->FillAmount(); }

void MissionForm::Refresh() {
    MissionSystem* missions = SystemEntry::Get<MissionSystem>(SystemID::MissionSystem);
    const GameDataSystem* data = GameDataSystem::Get();
    // Worked out once here, since the rewards of all rows are based on the same income; without
    // save data it is zero.
    const BigInteger perMinute = data ? RewardIncome::CoinsPerMinute(*data) : BigInteger(0);
    for (int i = 0; i < MissionSystem::kBoardSize; ++i) {
        Row& row = rows[static_cast<size_t>(i)];
        const MissionTableRow* goal = missions ? missions->Mission(i) : nullptr;
        // A row shows either its goal or the empty sign. An empty slot's old texts are left alone,
        // as their nodes are hidden.
        for (engine::Node* part : {&row.text->GetNode(), row.bar, &row.claim->GetNode(), row.reward})
            part->SetActive(goal != nullptr);
        row.empty->SetActive(goal == nullptr);
        if (!goal) continue;
        const int target = MissionSystem::Goal(*goal);
        // Progress past the goal is cut off: 7 of 5 shows as 5/5 with a full bar.
        const int progress = std::clamp(missions->Progress(i), 0, target);
        row.text->SetText(DescribeGoal(*goal));
        // The casts keep the fraction, so 3 of 4 fills 0.75 where integer division would give 0. A
        // target of 0 leaves the bar empty instead of dividing by zero.
        row.fill->SetFillAmount(target > 0 ? static_cast<float>(progress) / static_cast<float>(target)
                                           : 0.0f);
        // A waiting goal shows this notice in place of its count.
        row.progress->SetText(missions->IsWaiting(i)
                                  ? std::string("AFTER THE NEXT RACE")
                                  : std::to_string(progress) + "/" + std::to_string(target));
        const MissionReward reward = MissionSystem::RewardOf(*goal, perMinute);
        row.coins->SetText(NumberUtility::ToUnitString(reward.coins));
        row.diamonds->SetActive(reward.diamonds > 0);
        row.diamondText->SetText(NumberUtility::ToUnitString(reward.diamonds));
        row.claim->SetInteractable(missions->IsComplete(i));
    }
}

void MissionForm::OnClaim(int i) {
    MissionSystem* missions = SystemEntry::Get<MissionSystem>(SystemID::MissionSystem);
    // The button's state can be up to half a second old, so completion is checked again at the
    // click.
    if (!missions || !missions->IsComplete(i)) return;
    auto* garage = UIUtility::GetForm<GaragePurse>(FormType::CarMergeMainForm);
    // Stays empty when the garage form is not there; otherwise Claim receives the coin animation
    // as its way to pay.
    std::function<void(const BigInteger&)> pay;
    if (garage) pay = [garage](const BigInteger& coins) { garage->BurstAndGainCoinsAnimation(coins); };
    const auto reward = missions->Claim(i, pay);
    GarageFeedback::PlayCommonSound(0);
    // Diamonds are shown only after Claim has returned a reward, and only if it holds some.
    if (reward && garage && reward->diamonds > 0)
        garage->ShowDiamondsArriving(reward->diamonds, glm::vec2(0.0f));
    // Redraw first, so the row already shows the slot's new state when it grows back from zero
    // scale.
    Refresh();
    // The new goal slides in where the claimed one was.
    engine::Node& root = *rows[static_cast<size_t>(i)].root;
    root.SetLocalScale(glm::vec3(0.0f));
    engine::UITween::PopIn(root, 0.3f).SetIgnoreTimeScale();
}

}  // namespace game
