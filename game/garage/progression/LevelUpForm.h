#pragma once

#include "game/data/numbers/BigInteger.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The player reached a new level: its coin and diamond reward, plain or multiplied for an
// advertisement (the multiple is a setting and is shown on the button).
class LevelUpForm final : public UIFormBase {
public:
    struct OpenParameter {
        int level = 0;
    };
    // The reward's multiple for an advertisement.
    static int AdMultiple();

    explicit LevelUpForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    int Level() const { return level; }
    const BigInteger& RewardCoinCount() const { return rewardCoinCount; }
    int RewardDiamondCount() const { return rewardDiamondCount; }
    // Both button accessors need OnInit to have run, since the pointers are null until then.
    engine::Button& CloseButton() const { return *closeButton; }
    engine::Button& WatchAdButton() const { return *watchAdButton; }

private:
    void Collect(int multiple);

    engine::RectTransform* windowRoot = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* watchAdButton = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* coinEarningCountText = nullptr;
    engine::Text* diamondEarningCountText = nullptr;
    engine::Text* watchAdCoinEarningCountText = nullptr;
    engine::Text* watchAdDiamondEarningCountText = nullptr;
    engine::Text* watchAdMultipleText = nullptr;
    int level = 0;
    // Coins use a BigInteger while diamonds fit an int; both are replaced on each opening.
    BigInteger rewardCoinCount;
    int rewardDiamondCount = 0;
};

}  // namespace game
