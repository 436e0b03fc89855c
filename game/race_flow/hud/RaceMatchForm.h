/*
 * Offers the display's updates as public methods, which the private event handlers and the frame
 * update call in turn, and gives read access to the bound widgets. The widget pointers are null
 * until OnInit binds them, so the methods that touch widgets need OnInit first. They are plain
 * pointers without ownership; the flag texture is the exception, held by a shared pointer and
 * given back through ReleaseFlag.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/events/Subscription.h"
#include "engine/tween/TweenSequence.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class RectTransform;
class Text;
class TextureAsset;
class UIImage;

}  // namespace engine

namespace game {

class OnRaceCoinCountChangedEventArgs;
class OnLocalPlayerPlaceChangedEventArgs;
class OnCarCollideEventArgs;
class CarEntity;

// The race's heads-up display: place out of the field, a progress bar with the player's and
// the leader's markers, the race coins, the name and flag of each car the player breaks, and
// the combo banner (ComboShow).
class RaceMatchForm final : public UIFormBase {
public:
    explicit RaceMatchForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Does nothing while the race has no places to report.
    void UpdateMatchProgressBar();
    // Writes the number and its suffix and restarts the panel's bounce.
    void UpdateLocalPlayerPlace(int place);
    // Shows one notice at a time; a new car restarts it.
    void ShowEliminatedInfo(const CarEntity* collideCar);
    // Slides the panels away, then closes the form.
    void HideAndClose();

    engine::Text* LocalPlayerPlaceText() const { return localPlayerPlaceText; }
    // The place panel, which the cars' name tags keep clear of.
    const engine::Node* PlacePanelRect() const { return placePanelRoot; }
    engine::Text* LocalPlayerPlaceSuffixText() const { return localPlayerPlaceSuffixText; }
    engine::Text* TotalPlayerCountText() const { return totalPlayerCountText; }
    engine::Text* CoinCountText() const { return coinCountText; }
    engine::Text* EliminatedPlayerNameText() const { return eliminatedPlayerNameText; }
    engine::RectTransform* EliminatedPanel() const { return eliminatedPanelRoot; }
    engine::UIImage* ProgressBarImage() const { return localPlayerProgressBarImage; }
    engine::RectTransform* LocalPlayerMarker() const { return localPlayerMarker; }
    engine::RectTransform* FirstPlayerMarker() const { return firstPlayerMarker; }
    // True from a finished flag load until the next notice or the close.
    bool HoldsFlag() const { return regionFlagSprite != nullptr; }

private:
    void OnLocalPlayerPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& args);
    void OnCarCollide(const OnCarCollideEventArgs& args);
    void OnRaceCoinCountChanged(const OnRaceCoinCountChangedEventArgs& args);
    // Must run before another flag is taken; it clears the image's sprite too.
    void ReleaseFlag();

    engine::RectTransform* topPanel = nullptr;
    // HideAndClose slides the top and left panels to their out points, while the eliminated panel
    // both starts and ends each notice at its own.
    engine::RectTransform* topPanelOutPoint = nullptr;
    engine::RectTransform* leftPanel = nullptr;
    engine::RectTransform* leftPanelOutPoint = nullptr;
    engine::UIImage* localPlayerProgressBarImage = nullptr;
    engine::RectTransform* localPlayerMarker = nullptr;
    engine::RectTransform* firstPlayerMarker = nullptr;
    engine::RectTransform* progressBarLeftPoint = nullptr;
    engine::RectTransform* progressBarRightPoint = nullptr;
    engine::Text* coinCountText = nullptr;
    engine::Node* placePanelRoot = nullptr;
    engine::Text* localPlayerPlaceText = nullptr;
    engine::Text* localPlayerPlaceSuffixText = nullptr;
    engine::Text* totalPlayerCountText = nullptr;
    engine::RectTransform* eliminatedPanelRoot = nullptr;
    engine::RectTransform* eliminatedPanelOutPoint = nullptr;
    engine::UIImage* eliminatedPlayerRegionFlagImage = nullptr;
    engine::Text* eliminatedPlayerNameText = nullptr;
    std::shared_ptr<engine::TextureAsset> regionFlagSprite;
    // Passed to TryStopLoadingResource to cancel a load; the load callback and OnClose reset it to
    // -1.
    int loadingRegionFlagResourceId = -1;
    // Kept as a member so that a newer car or OnClose can kill it.
    engine::TweenSequence showEliminatedPanelSequence;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
