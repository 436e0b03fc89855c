/*
 * Reveals how far the player has come through the current road style. OnInit has to run first,
 * because it caches the dots and the style image that Show uses without a null check. Show derives
 * both the icon and the growing dot from the race level, sets the start scales, then pops in the
 * panel and after it the current dot. StopAnimations ends the tweens on the panel and the dots,
 * both before a new reveal and on close.
 */
#include "game/race_flow/results/WorldProgress.h"

#include <stdexcept>
#include <string>

#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIImage.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/RoadEntityNameSet.h"
#include "game/data/settings/SettingUtility.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {

void WorldProgress::OnInit() {
    engine::Node* dots = GetNode().Find("Dots");
    engine::Node* style = GetNode().Find("RoadStyle");
    if (!dots || !style || !style->Get<engine::UIImage>())
        throw std::runtime_error("WorldProgress needs the children Dots and RoadStyle (an image)");
    // The order of the children under Dots is the order of the races, as Show picks dots by index.
    for (const auto& dot : dots->Children()) progressDotRectTransforms.push_back(dot.get());
    roadStyleImage = style->Get<engine::UIImage>();
}

void WorldProgress::OnClose() { StopAnimations(); }

void WorldProgress::StopAnimations() {
    // Find may return null, in which case there are no tweens to kill.
    if (auto* tweens = engine::TweenManager::Find()) {
        tweens->KillByTarget(&GetNode());
        for (engine::Node* dot : progressDotRectTransforms) tweens->KillByTarget(dot);
    }
}

engine::Task<> WorldProgress::Show() {
    GetNode().SetActive(true);
    const int perStyle = SettingUtility::GameSetting().switchToNextRoadStylePerLevel;
    // With the counts equal, CurrentDot, a remainder of perStyle, stays below the number of dots
    // and can index the vector.
    if (static_cast<int>(progressDotRectTransforms.size()) != perStyle)
        throw GameLogicException(
            "world progress dot count is not match: " + std::to_string(progressDotRectTransforms.size()) +
            ",setting is: " + std::to_string(perStyle));
    // Clears the scales a former reveal left behind, so dots after the current one stay hidden.
    for (engine::Node* dot : progressDotRectTransforms) dot->SetLocalScale(glm::vec3(0.0f));
    const int level = GameDataSystem::Get() ? GameDataSystem::Get()->RaceLevel() : 1;
    const auto& styles = SettingUtility::RoadEntityNameSet().allRoadStyleSetList;
    // Guards the remainder below against an empty list. With perStyle 5, level 7 gives style index
    // 6 / 5 + 1 = 2; with 2 styles that wraps to entry 0.
    if (!styles.empty()) {
        // Wraps around the styles like the road's own choice.
        const size_t style = static_cast<size_t>(RoadStyleIndex(level, perStyle)) % styles.size();
        roadStyleImage->SetSprite(AssetPathUtility::GetSpritePath(styles[style].styleIconSprite));
    }
    // For level 7 with perStyle 5 this is 6 % 5 = 1: dot 0 appears at full size and dot 1 grows
    // in.
    const int current = CurrentDot(level, perStyle);
    for (int i = 0; i < current; ++i)
        progressDotRectTransforms[static_cast<size_t>(i)]->SetLocalScale(glm::vec3(1.0f));
    StopAnimations();
    GetNode().SetLocalScale(glm::vec3(0.0f));
    co_await CommonUtility::WaitForAnimation(
        engine::NodeTween::Scale(GetNode(), 1.0f, 0.5f).SetEase(engine::EasingFunction::Ease::EaseOutBack));
    // Not awaited, so Show finishes while this dot is still growing.
    engine::NodeTween::Scale(*progressDotRectTransforms[static_cast<size_t>(current)], 1.0f, 0.5f)
        .SetEase(engine::EasingFunction::Ease::EaseOutBack);
}

void WorldProgress::Hide() { GetNode().SetActive(false); }

}  // namespace game
