/*
 * Answers a combo event with a short show: it works out the coins for the hit, pops up one banner
 * picture with the coin text, and scatters stains for the configured combos. OnInit resolves the
 * child nodes once, OnOpen reads the rewards for the current car level and subscribes, and OnClose
 * unsubscribes. Banner and text share one tween sequence, so a new hit first finishes the running
 * one. Stain nodes are created on demand and reused from hit to hit.
 */
#include "game/race_flow/hud/ComboShow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/trigonometric.hpp>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonValues.h"
#include "engine/events/EventBus.h"
#include "engine/scene/PrefabComponents.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/race_flow/common/UiTemplate.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {

void ComboShow::Register() {
    engine::PrefabComponents::Register("ComboShow", [](engine::Node& n, const nlohmann::json& j) {
        auto& c = n.Attach<ComboShow>(n);
        c.comboImageScaleUpDuration =
            engine::JsonValues::NonNegative(j, "comboImageScaleUpDuration", c.comboImageScaleUpDuration);
        c.comboImageShowDuration =
            engine::JsonValues::NonNegative(j, "comboImageShowDuration", c.comboImageShowDuration);
        c.comboImageFadeOutDuration =
            engine::JsonValues::NonNegative(j, "comboImageFadeOutDuration", c.comboImageFadeOutDuration);
        c.bloodStainSpawnInnerCircleRadius = engine::JsonValues::Number(j, "bloodStainSpawnInnerCircleRadius",
                                                                        c.bloodStainSpawnInnerCircleRadius);
        c.bloodStainSpawnOuterCircleRadius = engine::JsonValues::Number(j, "bloodStainSpawnOuterCircleRadius",
                                                                        c.bloodStainSpawnOuterCircleRadius);
        c.bloodStainMinScale = engine::JsonValues::Number(j, "bloodStainMinScale", c.bloodStainMinScale);
        c.bloodStainMaxScale = engine::JsonValues::Number(j, "bloodStainMaxScale", c.bloodStainMaxScale);
        // Optional: without the key no combo gets stains. When present it must be an array of
        // objects, and both numbers are limited to 0 to INT_MAX.
        if (auto configs = j.find("bloodStainConfigs"); configs != j.end()) {
            const engine::JsonPath at = engine::JsonPath().Key("bloodStainConfigs");
            engine::JsonValues::RequireArray(*configs, at);
            for (size_t i = 0; i < configs->size(); ++i) {
                const auto& e = (*configs)[i];
                engine::JsonValues::RequireObject(e, at.Index(i));
                c.bloodStainConfigs.push_back(
                    {engine::JsonValues::IntegerAt(e, at.Index(i), "specificCombo", 0, 0, INT_MAX),
                     engine::JsonValues::IntegerAt(e, at.Index(i), "extraBloodStainCount", 0, 0, INT_MAX)});
            }
        }
    });
}

// Throws before any member is set if a required child or component is absent, so the other methods
// use these pointers without null checks.
void ComboShow::OnInit() {
    engine::Node* banners = GetNode().Find("Banners");
    engine::Node* coins = GetNode().Find("Coins");
    engine::Node* center = GetNode().Find("StainCenter");
    engine::Node* stain = GetNode().Find("StainTemplate");
    if (!banners || !coins || !coins->Get<engine::Text>() || !center || !stain || !stain->Get<UiTemplate>() ||
        !GetNode().Get<engine::CanvasGroup>())
        throw std::runtime_error(
            "ComboShow needs a canvas group and the children Banners, Coins (a text), StainCenter and "
            "StainTemplate (a UiTemplate)");
    // Child order is the combo order: the first picture serves combo 1, the second combo 2.
    // Children without an image are skipped and take no slot.
    for (const auto& b : banners->Children())
        if (auto* image = b->Get<engine::UIImage>()) comboImages.push_back(image);
    collideCoinRewardText = coins->Get<engine::Text>();
    fadeGroup = GetNode().Get<engine::CanvasGroup>();
    bloodStainCenterPoint = engine::RectTransform::Of(*center);
    bloodStainTemplate = stain->Get<UiTemplate>();
    stain->SetActive(false);
}

void ComboShow::OnOpen() {
    // Without save data the rewards are those of car level 1; a level with no table row is an
    // error, not a fallback.
    const int level = GameDataSystem::Get() ? GameDataSystem::Get()->MaxUnlockCarLevel() : 1;
    const VehicleTable::Row* row = VehicleTable::Find(level);
    if (!row) {
        std::string message = "VehicleTable no key: ";
        message += std::to_string(level);
        throw GameLogicException(message);
    }
    destroyCarCoinReward = NumberUtility::ToBigInteger(row->CollideCoinEarning());
    surpassCarCoinReward = NumberUtility::ToBigInteger(row->OverTakeOrFinishRaceCoinEarning());
    collideCoinRewardText->GetNode().SetLocalScale(glm::vec3(0.0f));
    fadeGroup->SetAlpha(0);
    HideBanners();
    // OnClose leaves the stains as they are, so leftovers from the last opening are hidden here.
    for (engine::Node* stain : spawnedBloodStainTransforms) stain->SetActive(false);
    if (!subscription.Active())
        subscription = engine::Engine::Current().Events().Listen(this, &ComboShow::OnCollideComboUpdated);
}

void ComboShow::OnClose() {
    // Killed before the banners are hidden, so no running tween goes on changing scale or alpha
    // while the element is closed.
    bannerSequence.Kill();
    HideBanners();
    subscription.Reset();
}

void ComboShow::HideBanners() {
    for (engine::UIImage* image : comboImages) {
        // The banner's words are children of its picture: they go with it.
        image->SetEnabled(false);
        image->GetNode().SetActive(false);
        image->SetColor({1, 1, 1, 1});
    }
}

void ComboShow::OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& args) {
    // With no pictures there is nothing to index, and the clamp below would get an upper bound of
    // -1, under its lower bound, which std::clamp does not allow.
    if (comboImages.empty()) return;
    const int combo = args.combo;
    // Ends the previous sequence first, so that its tweens cannot overwrite the scale and alpha
    // set below for the new hit.
    bannerSequence.Complete();
    const int multiple = SettingUtility::GameSetting().GetComboCoinRewardMultiplier(combo);
    // Only the collision reward is multiplied; the overtaking reward is added once afterwards.
    // With rewards of 100 and 20 and a multiplier of 3 the sum is 100 * 3 + 20 = 320.
    const BigInteger coins = multiple == 1 ? destroyCarCoinReward : destroyCarCoinReward * multiple;
    std::string text = "+";
    text += NumberUtility::ToUnitString(BigInteger(coins + surpassCarCoinReward));
    collideCoinRewardText->SetText(std::move(text));
    HideBanners();
    for (engine::Node* stain : spawnedBloodStainTransforms) stain->SetActive(false);

    // Combos past the last picture reuse it: with 5 pictures, combo 1 gives index 0 and combo 8
    // gives 7, clamped to 4. A combo of 0 also lands on index 0.
    const int index = std::clamp(combo - 1, 0, static_cast<int>(comboImages.size()) - 1);
    engine::UIImage* banner = comboImages[static_cast<size_t>(index)];
    banner->SetEnabled(true);
    banner->GetNode().SetActive(true);
    banner->GetNode().SetLocalScale(glm::vec3(0.0f));
    collideCoinRewardText->GetNode().SetLocalScale(glm::vec3(0.0f));
    collideCoinRewardText->SetColor({1, 1, 1, 1});
    fadeGroup->SetAlpha(1);

    // Unscaled: the banner keeps its pace while the crash slows the game down.
    bannerSequence = engine::TweenManager::Current().Sequence();
    // Join makes the coin text grow together with the banner; both then hold, and the canvas group
    // fades them out as one. With the header defaults that takes 0.5 + 1 + 1 = 2.5 seconds.
    bannerSequence
        .Append(engine::NodeTween::Scale(banner->GetNode(), 1.0f, comboImageScaleUpDuration)
                    .SetEase(engine::EasingFunction::Ease::EaseOutBack))
        .Join(engine::NodeTween::Scale(collideCoinRewardText->GetNode(), 1.0f, comboImageScaleUpDuration)
                  .SetEase(engine::EasingFunction::Ease::EaseOutBack))
        .AppendInterval(comboImageShowDuration)
        .Append(engine::UITween::Fade(*fadeGroup, 0.0f, comboImageFadeOutDuration));
    bannerSequence.SetIgnoreTimeScale(true);

    // The match is exact, and the break makes the first entry win when two name the same combo.
    for (const BloodStainConfig& config : bloodStainConfigs)
        if (config.specificCombo == combo) {
            ShowStains(config.extraBloodStainCount);
            break;
        }
}

// The caller has already hidden the stains of the previous hit, so only the requested number is
// visible afterwards.
void ComboShow::ShowStains(int count) {
    auto& random = engine::Engine::Current().GetRandom();
    engine::Node* parent = bloodStainTemplate->GetNode().Parent();
    if (!parent) return;
    const float worldScale = bloodStainCenterPoint->GetNode().LossyScale().x;
    for (int i = 0; i < count; ++i) {
        engine::Node* stain = nullptr;
        // The list only grows: after 5 stains, a request for 8 reuses those 5 and instantiates 3
        // more.
        if (i < static_cast<int>(spawnedBloodStainTransforms.size())) {
            stain = spawnedBloodStainTransforms[static_cast<size_t>(i)];
        } else {
            stain = &bloodStainTemplate->Instantiate(*parent);
            spawnedBloodStainTransforms.push_back(stain);
        }
        stain->SetActive(true);
        stain->SetLocalScale(glm::vec3(random.Range(bloodStainMinScale, bloodStainMaxScale)));
        const float angle = glm::radians(random.Range(0.0f, 360.0f));
        // The configured radii are multiplied by the centre's world scale: a drawn radius of 3 at
        // scale 2 puts the stain 6 units from the centre.
        const float radius =
            random.Range(bloodStainSpawnInnerCircleRadius, bloodStainSpawnOuterCircleRadius) * worldScale;
        if (auto* rect = engine::RectTransform::Of(*stain))
            rect->SetAnchoredPosition(bloodStainCenterPoint->AnchoredPosition() +
                                      glm::vec2(std::cos(angle), std::sin(angle)) * radius);
        stain->SetLocalEulerAngles({0, 0, random.Range(0.0f, 360.0f)});
    }
}

}  // namespace game
