#pragma once

#include <vector>

#include "engine/events/Subscription.h"
#include "game/data/economy/PurchaseResult.h"
#include "game/data/numbers/BigInteger.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
class GameEventArgs;
class Text;
class UIImage;

}  // namespace engine

namespace game {

// One tap buys, for coins, the best-value car level of the shop's coin rows. It shows the price
// it charges: refreshed on every purchase, new best car and balance change.
class QuickBuyButton final : public StaticUIElement {
public:
    explicit QuickBuyButton(engine::Node& owner) : StaticUIElement(owner) {}
    ~QuickBuyButton() override;

    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;

    void Refresh();
    // The tap: buys at the price of this moment, not the one last shown.
    PurchaseResult Purchase();

    engine::Button& Button() const { return *button; }
    int CurrentPurchaseCarLevel() const { return currentPurchaseCarLevel; }
    const BigInteger& CurrentCarPrice() const { return currentCarPrice; }
    const engine::Text& PriceText() const { return *priceText; }

private:
    void OnPriceMayHaveChanged(const engine::GameEventArgs& e);

    engine::Button* button = nullptr;
    engine::UIImage* carIconImage = nullptr;
    engine::Text* priceText = nullptr;
    int currentPurchaseCarLevel = 0;
    BigInteger currentCarPrice;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
