/*
 * Keeps what one shop row offers and the prices it charges, while the shop form decides which
 * offer the row gets. The form sets the callbacks and the car level first, then picks the coin,
 * diamond, advertisement or locked state, and sets the countdown and the dimming separately from
 * that state. A tap handler receives the row itself and reads the level and the price back from
 * it.
 */
#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/data/numbers/BigInteger.h"

namespace engine {
class Button;
class Node;
class Text;
class UIImage;
}  // namespace engine

namespace game {

// One row of the car shop: a car level offered for coins, for diamonds, for an advertisement,
// or locked.
class BuyCarEntry {
public:
    enum class Mode { None, Coin, Diamond, Ad, Locked };
    using Callback = std::function<void(BuyCarEntry&)>;

    explicit BuyCarEntry(engine::Node& root);

    void SetCallback(Callback coinBuy, Callback diamondBuy, Callback adBuy);
    // Must come before an offer is chosen: BuyCarForm::ApplyMode compares CarLevel() with its
    // limits, and the level is 0 until then.
    void SetCarLevel(int carLevel);
    void SetAsBuyByCoinButton();
    void SetAsBuyByDiamondButton();
    void ShowAdButton();
    void Lock();
    // The countdown under the row's button until its next advertisement car; 0 hides it.
    void SetAdCooldown(int seconds);
    void DimIcon(bool isDim);
    void SetVisible(bool isVisible);
    void PlayPurhcaseAnim();

    engine::Node& Root() const { return root; }
    int CarLevel() const { return carLevel; }
    const BigInteger& CarCoinPrice() const { return carCoinPrice; }
    int CarDiamondPrice() const { return carDiamondPrice; }
    Mode GetMode() const { return mode; }
    bool IsVisible() const;
    bool IsDimmed() const { return dimmed; }
    int AdCooldown() const { return adCooldownSeconds; }
    const engine::Text& AdCooldownText() const { return *adCooldownText; }
    // Like the other accessors that return a part by reference, this dereferences a pointer that
    // starts as null, so the part must be bound first.
    engine::Button& CoinBuyButton() const { return *coinBuyButton; }
    engine::Button& DiamondBuyButton() const { return *diamondBuyButton; }
    engine::Button& WatchAdButton() const { return *watchAdButton; }
    engine::UIImage& CarIconImage() const { return *carIconImage; }
    const engine::Text& CoinPriceText() const { return *coinPriceText; }

    glm::vec4 lockedColor{0.1f, 0.12f, 0.2f, 0.85f};

private:
    void Show(Mode m);

    // Held by reference, so the node has to outlive the row.
    engine::Node& root;
    engine::Node* contentRoot = nullptr;
    engine::Text* carLevelText = nullptr;
    engine::Text* carNameText = nullptr;  // optional in the row template
    engine::UIImage* carIconImage = nullptr;
    engine::Button* coinBuyButton = nullptr;
    engine::Text* coinPriceText = nullptr;
    engine::Button* diamondBuyButton = nullptr;
    engine::Text* diamondPriceText = nullptr;
    engine::Button* watchAdButton = nullptr;
    engine::Button* lockedButton = nullptr;
    engine::Text* adCooldownText = nullptr;
    // The form never passes -1: its countdown is clamped to 0 or more.
    int adCooldownSeconds = -1;
    Callback onClickCoinBuy, onClickDiamondBuy, onClickAdBuy;
    int carLevel = 0;
    BigInteger carCoinPrice;
    int carDiamondPrice = 0;
    Mode mode = Mode::None;
    bool dimmed = false;
};

}  // namespace game
