/*
 * Keeps three kinds of state for the HUD element: tuning values in public fields that Register
 * fills from the prefab, child pointers that OnInit resolves, and what belongs to one opening,
 * namely the rewards, the running sequence and the subscription. OnInit must come before OnOpen,
 * which uses the pointers unchecked.
 */
#pragma once

#include <vector>

#include "engine/events/Subscription.h"
#include "engine/tween/TweenSequence.h"
#include "game/data/numbers/BigInteger.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
class UIImage;

}  // namespace engine

namespace game {

class OnCollideComboUpdatedEventArgs;
class UiTemplate;

// The combo banner of the race HUD: one picture per combo count growing in with the coins the
// hit earned, then fading, with a spatter of stains on the big combos.
class ComboShow final : public StaticUIElement {
public:
    // Extra stains for one exact combo count; a combo with no entry gets none.
    struct BloodStainConfig {
        int specificCombo = 0;
        int extraBloodStainCount = 0;
    };

    using StaticUIElement::StaticUIElement;

    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;
    void HideBanners();

    static void Register();

    // This and the next two are the lengths of grow, hold and fade, in playing order.
    float comboImageScaleUpDuration = 0.5f;
    float comboImageShowDuration = 1;
    float comboImageFadeOutDuration = 1;
    float bloodStainSpawnInnerCircleRadius = 2;
    float bloodStainSpawnOuterCircleRadius = 4;
    // Bounds of the uniform scale drawn at random for each stain.
    float bloodStainMinScale = 1;
    float bloodStainMaxScale = 1.5f;
    std::vector<BloodStainConfig> bloodStainConfigs;

    const std::vector<engine::UIImage*>& ComboImages() const { return comboImages; }
    engine::Text* CollideCoinRewardText() const { return collideCoinRewardText; }
    engine::CanvasGroup* FadeGroup() const { return fadeGroup; }
    const std::vector<engine::Node*>& SpawnedBloodStains() const { return spawnedBloodStainTransforms; }
    const BigInteger& DestroyCarCoinReward() const { return destroyCarCoinReward; }
    const BigInteger& SurpassCarCoinReward() const { return surpassCarCoinReward; }

private:
    void OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& args);
    void ShowStains(int count);

    std::vector<engine::UIImage*> comboImages;
    engine::Text* collideCoinRewardText = nullptr;
    engine::CanvasGroup* fadeGroup = nullptr;
    engine::RectTransform* bloodStainCenterPoint = nullptr;
    UiTemplate* bloodStainTemplate = nullptr;
    // Grows with the largest stain count asked for; the nodes are hidden and reused, not
    // destroyed.
    std::vector<engine::Node*> spawnedBloodStainTransforms;
    // Read from the vehicle table on each OnOpen; of the two rewards only this one is multiplied
    // by the combo.
    BigInteger destroyCarCoinReward = 0;
    BigInteger surpassCarCoinReward = 0;
    engine::TweenSequence bannerSequence;
    engine::Subscription subscription;
};

}  // namespace game
