/*
 * Shows the reward for a player level and pays it out once, or multiplied after a rewarded
 * advertisement. OnOpen reads the level's row from LevelTable and stores the plain amounts. Both
 * buttons end in Collect, which multiplies those stored amounts and hands them to the garage's
 * main form.
 */
#include "game/garage/progression/LevelUpForm.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/LevelTable.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/common/GaragePurse.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void LevelUpForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    windowRoot = &Bind<engine::RectTransform>("Window");
    closeButton = &Bind<engine::Button>("Window/CollectButton");
    watchAdButton = &Bind<engine::Button>("Window/WatchAdButton");
    levelText = &Bind<engine::Text>("Window/Badge/LevelText");
    coinEarningCountText = &Bind<engine::Text>("Window/Rewards/Coin/Text");
    diamondEarningCountText = &Bind<engine::Text>("Window/Rewards/Diamond/Text");
    watchAdCoinEarningCountText = &Bind<engine::Text>("Window/WatchAdButton/CoinText");
    watchAdDiamondEarningCountText = &Bind<engine::Text>("Window/WatchAdButton/DiamondText");
    watchAdMultipleText = &Bind<engine::Text>("Window/WatchAdButton/Multiple/Text");
    closeButton->AddClickListener([this] { Collect(1); });
    watchAdButton->AddClickListener([this] {
        // Remembers whether this click disabled the button. Disabling it blocks a second click
        // while the advertisement runs, and the callback restores it on failure only if it was
        // disabled here.
        const bool ready = GarageAds::CanShowReward();
        if (ready) watchAdButton->SetInteractable(false);
        // The callback captures this, so the form must still exist when the advertisement reports
        // its result.
        GarageAds::ShowReward("LevelUp", [this, ready](bool ok) {
            if (ok)
                Collect(AdMultiple());
            else if (ready)
                watchAdButton->SetInteractable(GarageAds::CanShowReward());
        });
    });
}

void LevelUpForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    GarageAds::ReportOffer("LevelUp");
    const auto* parameter = std::any_cast<OpenParameter>(&OpenUserData());
    if (!parameter) throw GameLogicException("LevelUpForm 打开参数不正确");
    level = parameter->level;
    levelText->SetText(std::to_string(level));
    const LevelTable::Row* row = LevelTable::Find(level);
    if (!row) throw GameLogicException("LevelTable no key: " + std::to_string(level));
    rewardCoinCount = NumberUtility::ToBigInteger(row->RewardCoin());
    rewardDiamondCount = row->RewardDiamond();
    coinEarningCountText->SetText(NumberUtility::ToUnitString(rewardCoinCount));
    diamondEarningCountText->SetText(NumberUtility::ToUnitString(rewardDiamondCount));
    // Used for the labels only; the callback asks AdMultiple again when paying. A reward of 200
    // coins and 5 diamonds at multiple 3 shows 600, 15 and X3.
    const int multiple = AdMultiple();
    watchAdCoinEarningCountText->SetText(NumberUtility::ToUnitString(BigInteger(rewardCoinCount * multiple)));
    watchAdDiamondEarningCountText->SetText(NumberUtility::ToUnitString(rewardDiamondCount * multiple));
    std::string times = "X";
    times += std::to_string(multiple);
    watchAdMultipleText->SetText(times);
    watchAdButton->SetInteractable(GarageAds::CanShowReward());
    windowRoot->GetNode().SetLocalScale(glm::vec3(0.0f));
    engine::UITween::PopIn(windowRoot->GetNode(), 0.3f).SetIgnoreTimeScale();
    GarageFeedback::PlayMainSound(1);
}

// Static and independent of any open window; falls back to 3 when no game setting is available.
int LevelUpForm::AdMultiple() {
    // The same doubling rule as every other rewarded advertisement, stated on its button.
    return SettingUtility::HasGameSetting() ? SettingUtility::GameSetting().levelUpWatchAdMultiple : 3;
}

// The stored rewards are read after CloseForm, so the form object must outlive that call. The
// payout runs through the GaragePurse side of CarMergeMainForm, and without that form the method
// returns with nothing paid.
void LevelUpForm::Collect(int multiple) {
    UIUtility::CloseForm(FormType::LevelUpForm);
    auto* garage = UIUtility::GetForm<GaragePurse>(FormType::CarMergeMainForm);
    if (!garage) return;
    garage->BurstAndGainCoinsAnimation(rewardCoinCount * multiple);
    // A level without diamonds skips the diamond animation; coins have no such check.
    if (rewardDiamondCount > 0) garage->BurstAndGainDiamondAnimation(rewardDiamondCount * multiple);
}

}  // namespace game
