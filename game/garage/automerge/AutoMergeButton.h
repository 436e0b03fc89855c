#pragma once

#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class CarMergeSlot;
class MergeController;

// The auto-merge boost: for a while (from a rewarded advertisement, or a few diamonds when none
// is ready) the grid merges its equal cars by itself, one pair at a time, with the same rules,
// animation and saving as a drop. Its clock shows on the button and stands still while a window
// covers the garage; the time left is in the save.
class AutoMergeButton final : public StaticUIElement {
public:
    explicit AutoMergeButton(engine::Node& owner) : StaticUIElement(owner) {}

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    engine::Button& Button() const { return *button; }
    float RemainedSeconds() const { return remainedSeconds; }
    bool IsActive() const { return remainedSeconds > 0; }
    bool IsPaused() const;
    // Starts a boost of the setting's length; false while one runs.
    bool Start();
    // The pair the boost would merge next (lowest level first): source onto target.
    static bool FindPair(const MergeController& grid, CarMergeSlot*& source, CarMergeSlot*& target);

private:
    void OnClicked();
    void MergeOnce();
    void ShowState();
    void ShowOffer();
    void Store(bool now);

    engine::Button* button = nullptr;
    engine::Text* timerText = nullptr;
    engine::Node* timerRoot = nullptr;
    engine::Node* adIcon = nullptr;
    engine::Node* priceRoot = nullptr;
    engine::Text* priceText = nullptr;
    float remainedSeconds = 0;
    float mergeTimer = 0;
    float storeTimer = 0;
};

}  // namespace game
