/*
 * Shows the coins earned while away and lets the player take them plain or multiplied for a
 * rewarded advertisement. The amount arrives as the open parameter and is kept in earning until a
 * button is pressed. Both buttons end in Collect, which closes the window and hands the amount to
 * the garage's purse, so no coins are added to the save here.
 */
#include "game/garage/earnings/OfflineEarningsForm.h"

#include <boost/core/demangle.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/common/GaragePurse.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void OfflineEarningsForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    windowRoot = &Bind<engine::RectTransform>("Window");
    closeButton = &Bind<engine::Button>("Window/CollectButton");
    watchAdButton = &Bind<engine::Button>("Window/WatchAdButton");
    earningText = &Bind<engine::Text>("Window/EarningText");
    watchAdEarningText = &Bind<engine::Text>("Window/WatchAdButton/EarningText");
    watchAdEarningMultipleText = &Bind<engine::Text>("Window/WatchAdButton/Multiple/MultipleText");
    closeButton->AddClickListener([this] { Collect(earning); });
    watchAdButton->AddClickListener([this] {
        GarageAds::ShowReward("OfflineReward", [this](bool ok) {
            // Only a completed advertisement collects. After a failed one the window stays open,
            // and the plain amount can still be taken.
            if (ok) Collect(earning * SettingUtility::GameSetting().offlineEarningWatchAdMultiple);
        });
    });
}

void OfflineEarningsForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    // The pointer form of any_cast gives null on a wrong type instead of throwing, which lets the
    // error below name the type that came in.
    const auto* parameter = std::any_cast<OpenParameter>(&OpenUserData());
    if (!parameter)
        throw GameLogicException("userData " + boost::core::demangle(OpenUserData().type().name()) +
                                 " is not type game::OfflineEarningsForm::OpenParameter");
    earning = parameter->earning;
    const int multiple = SettingUtility::GameSetting().offlineEarningWatchAdMultiple;
    earningText->SetText(NumberUtility::ToUnitString(earning));
    // Shows what a watched advertisement would pay: 1000 coins at a multiple of 3 read as 3000, in
    // unit notation.
    watchAdEarningText->SetText(NumberUtility::ToUnitString(BigInteger(earning * multiple)));
    std::string multipleText = "X";
    multipleText += std::to_string(multiple);
    watchAdEarningMultipleText->SetText(multipleText);
    // Checked once per opening; the button does not change while the window is up.
    watchAdButton->SetInteractable(GarageAds::CanShowReward());
    GarageAds::ReportOffer("OfflineReward");
    // Starts from nothing so that the pop-in has no full-size first frame. It ignores the time
    // scale and so plays in a paused game too.
    windowRoot->GetNode().SetLocalScale(glm::vec3(0.0f));
    engine::UITween::PopIn(windowRoot->GetNode(), 0.4f).SetIgnoreTimeScale();
}

void OfflineEarningsForm::Collect(const BigInteger& amount) {
    UIUtility::CloseForm(FormType::OfflineEarningsForm);
    // The purse is found through the garage's main form, which plays the burst of coins for the
    // amount.
    if (auto* garage = UIUtility::GetForm<GaragePurse>(FormType::CarMergeMainForm))
        garage->BurstAndGainCoinsAnimation(amount);
}

}  // namespace game
