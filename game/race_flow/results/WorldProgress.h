#pragma once

#include <vector>

#include "engine/core/Task.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class UIImage;
}

namespace game {

// The dots of the results screen: one per race of a road style, the current race's dot growing
// in, and the icon of the style the dots lead to.
class WorldProgress final : public StaticUIElement {
public:
    using StaticUIElement::StaticUIElement;

    void OnInit() override;
    void OnClose() override;

    // Plays the reveal; throws GameLogicException when the dots do not match the setting.
    engine::Task<> Show();
    void Hide();

    const std::vector<engine::Node*>& ProgressDots() const { return progressDotRectTransforms; }
    engine::UIImage* RoadStyleImage() const { return roadStyleImage; }

    // The style index the dots lead to and the dot of the race just run, for a race level.
    static int RoadStyleIndex(int raceLevel, int racesPerStyle) {
        return (raceLevel - 1) / racesPerStyle + 1;
    }
    static int CurrentDot(int raceLevel, int racesPerStyle) { return (raceLevel - 1) % racesPerStyle; }

private:
    void StopAnimations();

    std::vector<engine::Node*> progressDotRectTransforms;
    engine::UIImage* roadStyleImage = nullptr;
};

}  // namespace game
