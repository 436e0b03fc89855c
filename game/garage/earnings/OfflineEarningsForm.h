/*
 * Declares the form and the parameter it is opened with; OpenParameter carries the amount in, and
 * OnOpen keeps it in earning for the buttons.
 */
#pragma once

#include "game/data/numbers/BigInteger.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// "Welcome back": the coins earned while away, collected plain or multiplied for an advertisement.
class OfflineEarningsForm final : public UIFormBase {
public:
    // Has to be the exact type inside the std::any passed on opening; anything else makes OnOpen
    // throw.
    struct OpenParameter {
        BigInteger earning;
    };

    explicit OfflineEarningsForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    const BigInteger& Earning() const { return earning; }
    // The references returned from here on are good only after OnInit has bound the pointers.
    engine::Button& CloseButton() const { return *closeButton; }
    engine::Button& WatchAdButton() const { return *watchAdButton; }
    engine::Text& EarningText() const { return *earningText; }

private:
    void Collect(const BigInteger& amount);

    engine::RectTransform* windowRoot = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* watchAdButton = nullptr;
    engine::Text* earningText = nullptr;
    engine::Text* watchAdEarningText = nullptr;
    engine::Text* watchAdEarningMultipleText = nullptr;
    BigInteger earning;
};

}  // namespace game
