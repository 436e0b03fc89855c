/*
 * Shows the calendar of daily prizes and pays today's, once or multiplied after an advertisement.
 * Refresh derives the whole view from the save on each open: claimable, the day, the done tiles
 * and the buttons. The collect button and the rewarded callback both end in Collect, where
 * claimable guards the payment. Claim does the bookkeeping, while the garage screen, when present,
 * animates the coins and diamonds.
 */
#include "game/garage/daily/DailyRewardForm.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/common/GaragePurse.h"
#include "game/garage/daily/RewardIncome.h"
#include "game/garage/slots/CarIcons.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

constexpr const char* kPlacement = "DailyReward";

std::string Sprite(const char* name) { return AssetPathUtility::GetSpritePath(name); }

}  // namespace

void DailyRewardForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    windowRoot = &Bind<engine::RectTransform>("Window");
    dayText = &Bind<engine::Text>("Window/DayText");
    collectButton = &Bind<engine::Button>("Window/CollectButton");
    collectText = &Bind<engine::Text>("Window/CollectButton/Text");
    watchAdButton = &Bind<engine::Button>("Window/WatchAdButton");
    closeButton = &Bind<engine::Button>("Window/CloseButton");
    for (int d = 1; d <= DailyRewardRules::kDays; ++d) {
        const std::string path = "Window/Tiles/Day" + std::to_string(d);
        // Days count from 1 and the arrays from 0, here and in Refresh.
        Tile& tile = tiles[static_cast<size_t>(d - 1)];
        tile.root = &BindNode(path);
        tile.label = &Bind<engine::Text>(path + "/Label");
        tile.icon = &Bind<engine::UIImage>(path + "/Icon");
        tile.amount = &Bind<engine::Text>(path + "/Amount");
        tile.extra = &BindNode(path + "/Extra");
        tile.extraIcon = &Bind<engine::UIImage>(path + "/Extra/Icon");
        tile.extraText = &Bind<engine::Text>(path + "/Extra/Text");
        tile.done = &BindNode(path + "/Done");
        tile.today = &BindNode(path + "/Today");
    }
    collectButton->AddClickListener([this] { Collect(1); });
    closeButton->AddClickListener([] {
        GarageFeedback::PlayButtonClick();
        UIUtility::CloseForm(FormType::DailyRewardForm);
    });
    watchAdButton->AddClickListener([this] {
        if (!claimable) return;
        // Taken before the show because ShowReward calls back at once when nothing is ready. It is
        // called even then, so that the tap is reported.
        const bool ready = GarageAds::CanShowReward();
        // Blocks a second tap while the advertisement runs. The callback enables the button again
        // only if the show failed, the prize still waits and another advertisement is ready.
        if (ready) watchAdButton->SetInteractable(false);
        GarageAds::ShowReward(kPlacement, [this, ready](bool ok) {
            if (ok)
                Collect(DailyRewardRules::kAdMultiple);
            else if (ready)
                watchAdButton->SetInteractable(claimable && GarageAds::CanShowReward());
        });
    });
}

void DailyRewardForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    // Has to come first, since claimable is set there; the offer is reported only when there is a
    // prize to multiply.
    Refresh();
    if (claimable) GarageAds::ReportOffer(kPlacement);
    windowRoot->GetNode().SetLocalScale(glm::vec3(0.0f));
    engine::UITween::PopIn(windowRoot->GetNode(), 0.3f).SetIgnoreTimeScale();
    GarageFeedback::PlayMainSound(1);
}

// Valid after Refresh, which sets doneInWeek.
bool DailyRewardForm::IsDayShownDone(int calendarDay) const { return calendarDay <= doneInWeek; }

// Rebuilds all that the window shows. Without save data it returns early and leaves the previous
// state in place.
void DailyRewardForm::Refresh() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    PersistenceData& record = data->EditData();
    const auto today = data->LocalToday();
    // Runs before CanClaim and NextDay because it may change the record they read; the save is
    // written only when it returns true.
    if (DailyRewardRules::HoldClockToToday(record, today)) data->SaveData();
    claimable = DailyRewardRules::CanClaim(record, today);
    day = DailyRewardRules::NextDay(record);
    // A negative count from the save is treated as zero, so the remainder below cannot be
    // negative.
    const int claimed = std::max(0, record.dailyRewardClaimedDays);
    // Collected today on the week's last day: the whole week shows done until tomorrow.
    doneInWeek = (!claimable && claimed > 0 && claimed % DailyRewardRules::kDays == 0)
                     ? DailyRewardRules::kDays
                     : claimed % DailyRewardRules::kDays;
    const BigInteger perMinute = RewardIncome::CoinsPerMinute(*data);
    for (int d = 1; d <= DailyRewardRules::kDays; ++d) {
        // Every tile is worked out from the present income and unlocked level, even for days
        // already collected, so a done tile need not show the amount that was paid then.
        prizes[static_cast<size_t>(d - 1)] =
            DailyRewardRules::PrizeOfDay(d, perMinute, data->MaxUnlockCarLevel());
        ShowTile(tiles[static_cast<size_t>(d - 1)], prizes[static_cast<size_t>(d - 1)], IsDayShownDone(d),
                 claimable && d == day);
    }
    dayText->SetText(claimable
                         ? "DAY " + std::to_string(day) + " OF " + std::to_string(DailyRewardRules::kDays)
                         : "COME BACK TOMORROW");
    collectButton->SetInteractable(claimable);
    collectText->SetText(claimable ? "COLLECT" : "COLLECTED");
    watchAdButton->GetNode().SetActive(claimable);
    watchAdButton->SetInteractable(claimable && GarageAds::CanShowReward());
}

// Fills one tile completely, with each part set on every call, because the same tiles are used
// again at the next Refresh. The picture goes to the first that applies: car, gift boxes,
// diamonds, coins.
void DailyRewardForm::ShowTile(Tile& tile, const DailyPrize& prize, bool done, bool isToday) {
    tile.label->SetText("DAY " + std::to_string(prize.day));
    // The best thing of the day is the tile's picture; the coins go below it.
    const int boxes = static_cast<int>(prize.giftBoxCarLevels.size()) - (prize.carLevel > 0 ? 1 : 0);
    if (prize.carLevel > 0) {
        CarIcons::Apply(*tile.icon, prize.carLevel);
        tile.amount->SetText("Lv." + std::to_string(prize.carLevel));
    } else if (boxes > 0) {
        tile.icon->SetSprite(Sprite("gift"));
        tile.amount->SetText(std::string(1, 'x') + std::to_string(boxes));
    } else if (prize.diamonds > 0) {
        tile.icon->SetSprite(Sprite("diamond"));
        tile.amount->SetText(std::string(1, 'x') + NumberUtility::ToUnitString(prize.diamonds));
    } else {
        tile.icon->SetSprite(Sprite("coin"));
        tile.amount->SetText(NumberUtility::ToUnitString(prize.coins));
    }
    // Coins get the small line only when something else is the picture; on a coins-only day they
    // would appear twice.
    const bool coinsBelow = prize.carLevel > 0 || boxes > 0 || prize.diamonds > 0;
    tile.extra->SetActive(coinsBelow && prize.coins > 0);
    tile.extraIcon->SetSprite(Sprite("coin"));
    tile.extraText->SetText(NumberUtility::ToUnitString(prize.coins));
    // With a car as the picture, diamonds and coins share the small line, as in x20 +500. The line
    // is turned on again here because a day without coins would have left it hidden.
    if (prize.carLevel > 0 && prize.diamonds > 0) {
        tile.extra->SetActive(true);
        tile.extraIcon->SetSprite(Sprite("diamond"));
        tile.extraText->SetText(std::string(1, 'x') + NumberUtility::ToUnitString(prize.diamonds) + " +" +
                                NumberUtility::ToUnitString(prize.coins));
    }
    tile.done->SetActive(done);
    tile.today->SetActive(isToday);
    tile.icon->SetAlpha(done ? 0.45f : 1.0f);
}

// Pays today's prize times multiple and closes the window. A call with nothing to claim does
// nothing, so an advertisement that ends after a plain collect does not pay again.
void DailyRewardForm::Collect(int multiple) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data || !claimable) return;
    auto* garage = UIUtility::GetForm<GaragePurse>(FormType::CarMergeMainForm);
    std::function<void(const BigInteger&)> pay;
    // Without the garage screen pay stays an empty function, and Claim is called with it all the
    // same.
    if (garage) pay = [garage](const BigInteger& coins) { garage->BurstAndGainCoinsAnimation(coins); };
    const auto prize = DailyRewardRules::Claim(*data, multiple, pay);
    // Cleared before the window closes, so another tap or a late callback is turned away at the
    // top of this method.
    claimable = false;
    GarageFeedback::PlayCommonSound(0);
    UIUtility::CloseForm(FormType::DailyRewardForm);
    // Claim may return no prize, hence the test. The diamonds only fly here: ShowDiamondsArriving
    // expects them to be credited already. It comes after the close request so that they are shown
    // over the garage.
    if (prize && garage && prize->diamonds > 0)
        garage->ShowDiamondsArriving(prize->diamonds, glm::vec2(0.0f));
}

}  // namespace game
