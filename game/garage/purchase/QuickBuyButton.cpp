/*
 * Keeps one button's car level, icon and price in step with the save data and buys that car on a
 * tap. OnInit binds the parts, OnOpen draws the offer and starts listening, and each event leads
 * to Refresh, which redraws only what has changed. Purchase calls Refresh both before and after
 * buying, so the stored level and price are the ones charged and then the next ones shown.
 */
#include "game/garage/purchase/QuickBuyButton.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/slots/CarIcons.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/RequireComponent.h"

namespace game {
namespace {

// What moves the offer or its price: a purchase anywhere (shop, button, diamonds), a new best car,
// and the balance the button is read against.
constexpr int kRefreshEvents[] = {GameEventID::OnNewCarGot, GameEventID::OnMaxUnlockVehicleLevelIncreased,
                                  GameEventID::OnCoinCountChanged};

const char* const kOwner = "QuickBuyButton";  // names this part in a missing-node error

}  // namespace

QuickBuyButton::~QuickBuyButton() {
    // A button destroyed while still open drops its listeners here, as they point to this object.
    if (!subscriptions.empty() && engine::Engine::Exists()) OnClose();
}

void QuickBuyButton::OnInit() {
    button = &RequireComponent<engine::Button>(GetNode(), "", kOwner);
    carIconImage = &RequireComponent<engine::UIImage>(GetNode(), "CarIcon", kOwner);
    priceText = &RequireComponent<engine::Text>(GetNode(), "Price/Text", kOwner);
    button->AddClickListener([this] { Purchase(); });
}

void QuickBuyButton::OnOpen() {
    // Zeroed so that the first Refresh sees a new level and redraws the icon even if the offer is
    // the same as last time.
    currentPurchaseCarLevel = 0;
    currentCarPrice = 0;
    Refresh();
    // A second OnOpen without an OnClose between them must not listen twice.
    if (subscriptions.empty()) {
        auto& events = engine::Engine::Current().Events();
        for (int id : kRefreshEvents)
            subscriptions.push_back(events.Listen(id, this, &QuickBuyButton::OnPriceMayHaveChanged));
    }
}

// The empty list is also what lets the next OnOpen subscribe again.
void QuickBuyButton::OnClose() { subscriptions.clear(); }

void QuickBuyButton::OnPriceMayHaveChanged(const engine::GameEventArgs&) { Refresh(); }

// Does nothing without save data, and throws when the highest unlocked level or the offered level
// is missing from the table.
void QuickBuyButton::Refresh() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    if (!VehicleTable::Find(data->MaxUnlockCarLevel()))
        throw GameLogicException("VehicleTable no key: " + std::to_string(data->MaxUnlockCarLevel()));
    const int level = GameDataUtility::QuickBuyCarLevel();
    // Coin changes arrive often; without this comparison each one would restart the icon's fade.
    if (level != currentPurchaseCarLevel) {
        currentPurchaseCarLevel = level;
        if (!VehicleTable::Find(level))
            throw GameLogicException("VehicleTable no key: " + std::to_string(level));
        carIconImage->SetAlpha(0);
        CarIcons::Apply(*carIconImage, level);
        engine::UITween::Fade(*carIconImage, 1, 0.2f).SetIgnoreTimeScale();
    }
    // Worked out even when the level stays the same, because buying a car can change the price of
    // its level.
    const BigInteger price = GameDataUtility::CalculateCarPrice(level);
    if (price != currentCarPrice) {
        currentCarPrice = price;
        priceText->SetText(NumberUtility::ToUnitString(price));
    }
}

PurchaseResult QuickBuyButton::Purchase() {
    // The level stays 0 until a Refresh has found save data, so there is nothing to sell yet.
    if (currentPurchaseCarLevel <= 0) return PurchaseResult::UnknownReasonFailed;
    engine::Node& icon = carIconImage->GetNode();
    // Quick taps would otherwise leave several scale tweens pulling at the same icon. The bounce
    // plays whatever the purchase returns.
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&icon);
    icon.SetLocalScale(glm::vec3(0.5f, 0.5f, 1));
    engine::NodeTween::Scale(icon, 1.0f, 0.5f).SetEase(engine::EasingFunction::Ease::EaseOutBack);
    // The price may have moved since the label was drawn (another purchase of that level, a
    // new unlock in the same frame): charge what the car costs now.
    Refresh();
    const PurchaseResult r = GameDataUtility::TryPurchaseNewCarByCoin(
        currentPurchaseCarLevel, currentCarPrice, CarSource::QuickPurchase);
    if (r == PurchaseResult::GarageIsFull)
        GarageFeedback::PlayMainSound(2);
    else
        GarageFeedback::PlayButtonClick();
    // Shows the next offer at once. If an event has already refreshed the button, the comparisons
    // make this call change nothing.
    Refresh();
    return r;
}

}  // namespace game
