/*
 * Fills one row of a ranking list with place, name and region flag, and pops it in with a scale
 * animation. SetContent drives the work: it looks up the child nodes, restarts the tweens, writes
 * the texts and starts the flag load. The flag arrives later through a callback that holds this
 * row, so the load id and the loaded sprite are kept as members, which both a refill and the
 * destructor clear. Register lets prefab JSON attach the row and set its pulse scale, colours and
 * font sizes.
 */
#include "game/race_flow/results/RankEntry.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/resources/TextureAsset.h"
#include "engine/scene/PrefabComponents.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIPrefabComponents.h"
#include "engine/ui/UITween.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/assets/ResourceUtility.h"
#include "game/runtime/common/CommonUtility.h"

namespace game {

// The tweens and the load callback point at this row or its nodes, so they are stopped before it
// goes. The null checks cover a row that was never filled, whose parts were never looked up.
RankEntry::~RankEntry() {
    scaleSequence.Kill();
    breathing.Kill();
    if (auto* tweens = engine::TweenManager::Find()) {
        if (contentRoot) tweens->KillByTarget(contentRoot);
        if (regionFlagImage) tweens->KillByTarget(&regionFlagImage->GetNode());
    }
    ResourceUtility::TryStopLoadingResource(loadingRegionFlagResourceId);
    ReleaseFlag();
}

void RankEntry::BindParts() {
    if (contentRoot) return;
    auto need = [this](const char* path) -> engine::Node& {
        engine::Node* n = owner.Find(path);
        if (!n) throw std::runtime_error(std::string("rank entry has no node ") + path);
        return *n;
    };
    contentRoot = &need("Content");
    normalBg = &need("Content/NormalBg");
    localPlayerBg = &need("Content/LocalPlayerBg");
    crown = &need("Content/Crown");
    placeText = need("Content/Place").Get<engine::Text>();
    nameText = need("Content/Name").Get<engine::Text>();
    regionFlagImage = need("Content/Flag").Get<engine::UIImage>();
    if (!placeText || !nameText || !regionFlagImage)
        throw std::runtime_error("rank entry parts lack their widgets");
}

void RankEntry::SetContent(int place, bool isLocalPlayer, const std::string& playerName,
                           const std::string& region) {
    BindParts();
    auto& tweens = engine::TweenManager::Current();
    // On a refill the old sequence has to go first, or its callback could still start breathing on
    // a row that now shows another player.
    scaleSequence.Kill();
    breathing.Kill();
    tweens.KillByTarget(contentRoot);
    contentRoot->SetLocalScale(glm::vec3(0.0f));
    scaleSequence = tweens.Sequence();
    scaleSequence.Append(engine::NodeTween::Scale(*contentRoot, 1.0f, 0.3f)
                             .SetEase(engine::EasingFunction::Ease::EaseOutBack));
    // Breathing starts from a callback at the end of the sequence, because two tweens writing the
    // same scale at once would fight over it.
    if (isLocalPlayer) {
        // The player's row keeps breathing until the screen closes.
        scaleSequence.AppendCallback([this] {
            breathing = engine::NodeTween::Scale(*contentRoot, scaleUpFactor, 1.0f)
                            .SetLoops(-1, engine::LoopType::Yoyo);
        });
    }
    crown->SetActive(place == 1);
    normalBg->SetActive(!isLocalPlayer);
    localPlayerBg->SetActive(isLocalPlayer);
    nameText->SetText(playerName);
    placeText->SetText(std::to_string(place) + CommonUtility::GetPlaceSuffix(place));
    // Place 1 takes the first entry and places past the end share the last one: with three
    // colours, place 5 gives index 4, clamped to 2. Without the max, place 0 would become a huge
    // unsigned index and pick the last entry instead of the first.
    const int index = std::max(0, place - 1);
    // The check for an empty list also protects the clamp, since size() - 1 would wrap around at
    // zero.
    if (!placeTextColors.empty())
        placeText->SetColor(
            placeTextColors[std::min<size_t>(placeTextColors.size() - 1, static_cast<size_t>(index))]);
    if (!placeTextFontSizes.empty())
        placeText->SetFontSize(static_cast<float>(
            placeTextFontSizes[std::min<size_t>(placeTextFontSizes.size() - 1, static_cast<size_t>(index))]));
    LoadRegionFlag(region);
}

void RankEntry::LoadRegionFlag(const std::string& region) {
    BindParts();
    ResourceUtility::TryStopLoadingResource(loadingRegionFlagResourceId);
    loadingRegionFlagResourceId = -1;
    ReleaseFlag();
    regionFlagImage->SetSprite("");
    // Fully transparent until the sprite arrives, so a failed load leaves no blank box in the row.
    regionFlagImage->SetColor({1, 1, 1, 0});
    loadingRegionFlagResourceId = ResourceUtility::LoadSprite(
        "Flag/" + region, [this, region](std::shared_ptr<engine::TextureAsset> sprite) {
            loadingRegionFlagResourceId = -1;
            if (!sprite) return;
            // The image is set by path, so the texture is held here only for ReleaseFlag to unload
            // it later.
            loadedRegionFlagSprite = std::move(sprite);
            regionFlagImage->SetSprite(AssetPathUtility::GetSpritePath("Flag/" + region));
            engine::UITween::Fade(*regionFlagImage, 1.0f, 0.2f);
        });
}

// Resetting the pointer makes a second call do nothing, so each loaded flag is unloaded once.
void RankEntry::ReleaseFlag() {
    if (!loadedRegionFlagSprite) return;
    ResourceUtility::UnLoadAsset(loadedRegionFlagSprite);
    loadedRegionFlagSprite.reset();
}

void RankEntry::Register() {
    engine::PrefabComponents::Register("RankEntry", [](engine::Node& n, const nlohmann::json& j) {
        auto& e = n.Attach<RankEntry>(n);
        e.scaleUpFactor = engine::JsonValues::Number(j, "scaleUpFactor", e.scaleUpFactor);
        if (j.contains("placeTextColors"))
            for (const auto& c : j["placeTextColors"])
                e.placeTextColors.push_back(engine::UIPrefabComponents::ReadColor(c));
        e.placeTextFontSizes =
            engine::JsonValues::Integers(j, "placeTextFontSizes", e.placeTextFontSizes, 1, 1000);
    });
}

}  // namespace game
