/*
 * Drives one car's entry in the vehicle store on top of an existing node tree. The constructor
 * finds the widgets and forwards button clicks to callbacks supplied by the owner. SetCarLevel
 * must come before the coin and diamond methods, because both derive their price from carLevel.
 * Those two, ShowAdButton and Lock each go through Show, which leaves one of the four buttons
 * active.
 */
#include "game/garage/purchase/BuyCarEntry.h"

#include <algorithm>
#include <string>

#include "engine/scene/Node.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/tables/VehicleNameTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/slots/CarIcons.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/RequireComponent.h"

namespace game {
namespace {

const char* const kOwner = "BuyCarEntry";  // names this part in a missing-node error

}  // namespace

BuyCarEntry::BuyCarEntry(engine::Node& root) : root(root) {
    contentRoot = root.Find("Content");
    if (!contentRoot) throw GameLogicException("BuyCarEntry: no Content");
    carLevelText = &RequireComponent<engine::Text>(root, "Content/Level/Text", kOwner);
    carIconImage = &RequireComponent<engine::UIImage>(root, "Content/CarIcon", kOwner);
    if (engine::Node* name = root.Find("Content/Name")) carNameText = name->Get<engine::Text>();
    coinBuyButton = &RequireComponent<engine::Button>(root, "Content/CoinButton", kOwner);
    coinPriceText = &RequireComponent<engine::Text>(root, "Content/CoinButton/Text", kOwner);
    diamondBuyButton = &RequireComponent<engine::Button>(root, "Content/DiamondButton", kOwner);
    diamondPriceText = &RequireComponent<engine::Text>(root, "Content/DiamondButton/Text", kOwner);
    watchAdButton = &RequireComponent<engine::Button>(root, "Content/AdButton", kOwner);
    lockedButton = &RequireComponent<engine::Button>(root, "Content/LockedButton", kOwner);
    adCooldownText = &RequireComponent<engine::Text>(root, "Content/AdCooldown", kOwner);
    SetAdCooldown(0);
    // The listeners capture this, so the entry must stay at the same address as long as its
    // buttons can be clicked. Callbacks are tested at click time, so they may be set later or left
    // empty.
    coinBuyButton->AddClickListener([this] {
        if (onClickCoinBuy) onClickCoinBuy(*this);
    });
    diamondBuyButton->AddClickListener([this] {
        if (onClickDiamondBuy) onClickDiamondBuy(*this);
    });
    watchAdButton->AddClickListener([this] {
        if (onClickAdBuy) onClickAdBuy(*this);
    });
}

// Replaces all three callbacks together; passing an empty one turns that button's action off.
void BuyCarEntry::SetCallback(Callback coinBuy, Callback diamondBuy, Callback adBuy) {
    onClickCoinBuy = std::move(coinBuy);
    onClickDiamondBuy = std::move(diamondBuy);
    onClickAdBuy = std::move(adBuy);
}

void BuyCarEntry::SetCarLevel(int level) {
    // Repeating the current level does nothing, so a refresh does not restart the icon's fade.
    if (level == carLevel) return;
    carLevel = level;
    carLevelText->SetText(std::to_string(level));
    if (carNameText) carNameText->SetText(VehicleNameTable::NameOf(level));
    // A level missing from the table still shows its number, but the icon is hidden and left
    // unchanged.
    const bool known = VehicleTable::Find(level) != nullptr;
    carIconImage->GetNode().SetActive(known);
    if (!known) return;
    CarIcons::Apply(*carIconImage, level);
    // Carries the remembered dim state over to the new icon before it fades in.
    DimIcon(dimmed);
    carIconImage->SetAlpha(0);
    engine::UITween::Fade(*carIconImage, 1, 0.2f).SetIgnoreTimeScale();
}

void BuyCarEntry::Show(Mode m) {
    mode = m;
    coinBuyButton->GetNode().SetActive(m == Mode::Coin);
    diamondBuyButton->GetNode().SetActive(m == Mode::Diamond);
    watchAdButton->GetNode().SetActive(m == Mode::Ad);
    lockedButton->GetNode().SetActive(m == Mode::Locked);
    // Stops any tween on the advertisement button and straightens it, so an animation cut off
    // halfway does not leave it tilted the next time it is shown.
    if (m != Mode::Ad) {
        engine::Node& ad = watchAdButton->GetNode();
        if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&ad);
        ad.SetLocalEulerAngles(glm::vec3(0.0f));
    }
}

// The price is worked out on each call, so calling this again is how a changed price reaches the
// label.
void BuyCarEntry::SetAsBuyByCoinButton() {
    Show(Mode::Coin);
    carCoinPrice = GameDataUtility::CalculateCarPrice(carLevel);
    coinPriceText->SetText(NumberUtility::ToUnitString(carCoinPrice));
}

void BuyCarEntry::SetAsBuyByDiamondButton() {
    // Checked before Show, so a missing level throws without having switched the buttons.
    const VehicleTable::Row* row = VehicleTable::Find(carLevel);
    if (!row) throw GameLogicException("VehicleTable no key: " + std::to_string(carLevel));
    Show(Mode::Diamond);
    carDiamondPrice = row->DiamondPrice();
    diamondPriceText->SetText(NumberUtility::ToUnitString(carDiamondPrice));
}

// Every call reports an offer, so call it when the offer appears and not on every refresh.
void BuyCarEntry::ShowAdButton() {
    Show(Mode::Ad);
    GarageAds::ReportOffer("VehicleStore");
}

void BuyCarEntry::Lock() { Show(Mode::Locked); }

// Negative values count as 0, which hides the text. An unchanged second returns early, so frequent
// calls rebuild the label only when it would differ.
void BuyCarEntry::SetAdCooldown(int seconds) {
    seconds = std::max(0, seconds);
    if (seconds == adCooldownSeconds) return;
    adCooldownSeconds = seconds;
    adCooldownText->GetNode().SetActive(seconds > 0);
    if (seconds <= 0) return;
    const int minutes = seconds / 60, rest = seconds % 60;
    std::string text = "FREE CAR IN ";
    text += std::to_string(minutes);
    // Pads the seconds to two digits: 65 gives 1:05 and 600 gives 10:00.
    text += rest < 10 ? ":0" : ":";
    text += std::to_string(rest);
    adCooldownText->SetText(text);
}

void BuyCarEntry::DimIcon(bool isDim) {
    dimmed = isDim;
    // The current alpha is kept and the one in lockedColor dropped, so dimming during the fade-in
    // does not make the icon jump to another opacity.
    const float alpha = carIconImage->Color().a;
    glm::vec4 color = isDim ? lockedColor : glm::vec4(1.0f);
    color.a = alpha;
    carIconImage->SetColor(color);
}

// Switches only the Content node; the root node's own active state is left alone.
void BuyCarEntry::SetVisible(bool isVisible) {
    if (contentRoot->ActiveSelf() != isVisible) contentRoot->SetActive(isVisible);
}

bool BuyCarEntry::IsVisible() const { return contentRoot->ActiveSelf(); }

void BuyCarEntry::PlayPurhcaseAnim() {
    engine::Node& icon = carIconImage->GetNode();
    // Ends a bounce still running from an earlier purchase, so two tweens do not compete for the
    // icon's scale.
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&icon);
    icon.SetLocalScale(glm::vec3(0.5f, 0.5f, 1));
    // EaseOutBack overshoots full size slightly before settling at 1, which gives the bounce.
    engine::NodeTween::Scale(icon, 1.0f, 0.5f).SetEase(engine::EasingFunction::Ease::EaseOutBack);
}

}  // namespace game
