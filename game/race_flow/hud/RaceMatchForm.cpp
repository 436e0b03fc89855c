/*
 * Drives the heads-up display from two sources: the progress bar polls the race on each update,
 * while place, coins and broken cars arrive as events. OnInit binds the widgets by path, OnOpen
 * resets them and subscribes, and OnClose drops subscriptions, tweens and the flag before the base
 * class closes. The notice about a broken car runs on its own tween sequence and an asynchronous
 * flag load, and a newer car replaces both.
 */
#include "game/race_flow/hud/RaceMatchForm.h"

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/resources/TextureAsset.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/race_flow/common/RaceFlowLinks.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/assets/ResourceUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

using Ease = engine::EasingFunction::Ease;

void RaceMatchForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    // The paths must match the prefab's node tree; later methods use the bound pointers without
    // null checks.
    topPanel = &Bind<engine::RectTransform>("SafeArea/TopPanel");
    topPanelOutPoint = &Bind<engine::RectTransform>("SafeArea/TopPanelOutPoint");
    leftPanel = &Bind<engine::RectTransform>("SafeArea/LeftPanel");
    leftPanelOutPoint = &Bind<engine::RectTransform>("SafeArea/LeftPanelOutPoint");
    localPlayerProgressBarImage = &Bind<engine::UIImage>("SafeArea/TopPanel/Progress/Fill");
    localPlayerMarker = &Bind<engine::RectTransform>("SafeArea/TopPanel/Progress/PlayerMarker");
    firstPlayerMarker = &Bind<engine::RectTransform>("SafeArea/TopPanel/Progress/LeaderMarker");
    progressBarLeftPoint = &Bind<engine::RectTransform>("SafeArea/TopPanel/Progress/LeftPoint");
    progressBarRightPoint = &Bind<engine::RectTransform>("SafeArea/TopPanel/Progress/RightPoint");
    coinCountText = &Bind<engine::Text>("SafeArea/TopPanel/Coins/Count");
    placePanelRoot = &BindNode("SafeArea/LeftPanel/Place");
    localPlayerPlaceText = &Bind<engine::Text>("SafeArea/LeftPanel/Place/Number");
    localPlayerPlaceSuffixText = &Bind<engine::Text>("SafeArea/LeftPanel/Place/Suffix");
    totalPlayerCountText = &Bind<engine::Text>("SafeArea/LeftPanel/Place/Total");
    eliminatedPanelRoot = &Bind<engine::RectTransform>("SafeArea/Eliminated");
    eliminatedPanelOutPoint = &Bind<engine::RectTransform>("SafeArea/EliminatedOutPoint");
    eliminatedPlayerRegionFlagImage = &Bind<engine::UIImage>("SafeArea/Eliminated/Flag");
    eliminatedPlayerNameText = &Bind<engine::Text>("SafeArea/Eliminated/Name");
}

void RaceMatchForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    if (auto places = RaceFlowLinks::MatchPlaces()) {
        UpdateLocalPlayerPlace(places->localPlayerPlace);
        std::string total = "/";
        total += std::to_string(places->totalPlayerCount);
        totalPlayerCountText->SetText(std::move(total));
    }
    // HideAndClose leaves both panels at their out points, so opening puts them back: x 0 for the
    // left panel, y 0 for the top one, with the other axis kept.
    leftPanel->SetAnchoredPosition({0, leftPanel->AnchoredPosition().y});
    topPanel->SetAnchoredPosition({topPanel->AnchoredPosition().x, 0});
    eliminatedPanelRoot->SetAnchoredPosition(eliminatedPanelOutPoint->AnchoredPosition());
    placePanelRoot->SetLocalScale(glm::vec3(1.0f));
    coinCountText->SetText("0");
    // Run once here so the bar is right before the first OnUpdate.
    UpdateMatchProgressBar();
    auto& events = engine::Engine::Current().Events();
    // Cleared first so that a repeated open does not leave each handler registered twice.
    subscriptions.clear();
    subscriptions.push_back(events.Listen(this, &RaceMatchForm::OnLocalPlayerPlaceChanged));
    subscriptions.push_back(events.Listen(this, &RaceMatchForm::OnCarCollide));
    subscriptions.push_back(events.Listen(this, &RaceMatchForm::OnRaceCoinCountChanged));
}

void RaceMatchForm::OnClose(bool isShutdown, const std::any& userData) {
    // Events stop first, so no handler can start a tween or a flag load while the rest is torn
    // down.
    subscriptions.clear();
    showEliminatedPanelSequence.Kill();
    // Tweens are killed only if a manager exists; closing must also work without one.
    if (auto* tweens = engine::TweenManager::Find())
        for (engine::Node* n : {&topPanel->GetNode(), &leftPanel->GetNode(), placePanelRoot,
                                &coinCountText->GetNode(), &eliminatedPlayerRegionFlagImage->GetNode()})
            tweens->KillByTarget(n);
    ResourceUtility::TryStopLoadingResource(loadingRegionFlagResourceId);
    loadingRegionFlagResourceId = -1;
    ReleaseFlag();
    UIFormBase::OnClose(isShutdown, userData);
}

void RaceMatchForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    UpdateMatchProgressBar();
}

void RaceMatchForm::UpdateMatchProgressBar() {
    const auto places = RaceFlowLinks::MatchPlaces();
    if (!places) return;
    // Progress outside 0 to 1 would push a marker past the ends of the bar. With the end points at
    // x -200 and 200, progress 0.25 puts the marker at x -100.
    const float player = glm::clamp(places->localPlayerProgress, 0.0f, 1.0f);
    const float leader = glm::clamp(places->firstPlayerProgress, 0.0f, 1.0f);
    localPlayerProgressBarImage->SetFillAmount(player);
    const glm::vec2 left = progressBarLeftPoint->AnchoredPosition();
    const glm::vec2 right = progressBarRightPoint->AnchoredPosition();
    localPlayerMarker->SetAnchoredPosition(glm::mix(left, right, player));
    firstPlayerMarker->SetAnchoredPosition(glm::mix(left, right, leader));
}

void RaceMatchForm::UpdateLocalPlayerPlace(int place) {
    localPlayerPlaceText->SetText(std::to_string(place));
    localPlayerPlaceSuffixText->SetText(CommonUtility::GetPlaceSuffix(place));
    auto& tweens = engine::TweenManager::Current();
    // A bounce still running from the last change would fight the new one over the scale.
    tweens.KillByTarget(placePanelRoot);
    placePanelRoot->SetLocalScale(glm::vec3(0.8f));
    // Unscaled: crashes slow the game, not the HUD.
    engine::NodeTween::Scale(*placePanelRoot, 1.0f, 0.5f)
        .SetEase(Ease::EaseOutBounce)
        .SetIgnoreTimeScale(true);
}

void RaceMatchForm::OnLocalPlayerPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& args) {
    UpdateLocalPlayerPlace(args.place);
}

void RaceMatchForm::OnCarCollide(const OnCarCollideEventArgs& args) { ShowEliminatedInfo(args.collideCar); }

// Restarts the pop from 0.7 on each change, so rapid pickups do not pile up tweens on the text.
void RaceMatchForm::OnRaceCoinCountChanged(const OnRaceCoinCountChangedEventArgs& args) {
    auto& tweens = engine::TweenManager::Current();
    tweens.KillByTarget(&coinCountText->GetNode());
    coinCountText->GetNode().SetLocalScale(glm::vec3(0.7f));
    engine::NodeTween::Scale(coinCountText->GetNode(), 1.0f, 0.3f).SetEase(Ease::EaseOutBack);
    coinCountText->SetText(NumberUtility::ToUnitString(args.coinCount));
}

void RaceMatchForm::ShowEliminatedInfo(const CarEntity* collideCar) {
    const auto info = RaceFlowLinks::CarNameAndRegionOf(collideCar);
    // A car without a known name and region leaves the panel, and a notice already showing,
    // untouched.
    if (!info) return;
    eliminatedPanelRoot->SetAnchoredPosition(eliminatedPanelOutPoint->AnchoredPosition());
    eliminatedPlayerNameText->SetText(info->name);
    // The previous car's notice may still be on screen. Its sequence is killed so that it cannot
    // pull the panel about while the new one slides in for 0.3 s, stays 1 s and leaves in 0.5 s.
    showEliminatedPanelSequence.Kill();
    showEliminatedPanelSequence = engine::TweenManager::Current().Sequence();
    showEliminatedPanelSequence
        .Append(engine::UITween::AnchorPosX(*eliminatedPanelRoot, 0, 0.3f).SetEase(Ease::EaseOutBack))
        .AppendInterval(1.0f)
        .Append(engine::UITween::AnchorPos(*eliminatedPanelRoot, eliminatedPanelOutPoint->AnchoredPosition(),
                                           0.5f));

    // The old load is stopped before the old flag is released; otherwise a late arrival could put
    // the previous car's flag beside the new name.
    ResourceUtility::TryStopLoadingResource(loadingRegionFlagResourceId);
    ReleaseFlag();
    eliminatedPlayerRegionFlagImage->SetSprite("");
    engine::TweenManager::Current().KillByTarget(&eliminatedPlayerRegionFlagImage->GetNode());
    // Alpha 0 hides the picture while the sprite loads; the callback fades it in, and a failed
    // load leaves it invisible.
    eliminatedPlayerRegionFlagImage->SetColor({1, 1, 1, 0});
    std::string path = "Flag/";
    path += info->region;
    loadingRegionFlagResourceId =
        ResourceUtility::LoadSprite(path, [this, path](std::shared_ptr<engine::TextureAsset> sprite) {
            loadingRegionFlagResourceId = -1;
            if (!sprite) return;
            // The form may have closed while the load ran. The sprite has arrived anyway, so it is
            // handed back at once instead of being held by a closed form.
            if (!Available()) {
                ResourceUtility::UnLoadAsset(sprite);
                return;
            }
            // Held until ReleaseFlag passes it to UnLoadAsset.
            regionFlagSprite = std::move(sprite);
            eliminatedPlayerRegionFlagImage->SetSprite(AssetPathUtility::GetSpritePath(path));
            engine::UITween::Fade(*eliminatedPlayerRegionFlagImage, 1.0f, 0.2f);
        });
}

// Can be called with no flag held and, because of the null check on the image, before OnInit has
// bound it.
void RaceMatchForm::ReleaseFlag() {
    if (regionFlagSprite) ResourceUtility::UnLoadAsset(regionFlagSprite);
    regionFlagSprite.reset();
    if (eliminatedPlayerRegionFlagImage) eliminatedPlayerRegionFlagImage->SetSprite("");
}

// Both slides last 0.5 s, so only one of them needs to carry the close.
void RaceMatchForm::HideAndClose() {
    engine::UITween::AnchorPos(*topPanel, topPanelOutPoint->AnchoredPosition(), 0.5f);
    engine::UITween::AnchorPos(*leftPanel, leftPanelOutPoint->AnchoredPosition(), 0.5f).OnComplete([] {
        UIUtility::CloseForm(FormType::RaceMatchForm);
    });
}

}  // namespace game
