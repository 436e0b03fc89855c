#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class RectTransform;
}

namespace game {

// The parachute with a gift box that now and then floats down across the garage. Open for the
// whole game; the box shows only while a parachute drops. It drifts towards where the player
// last touched, inside a lane that keeps it off the counters and the main buttons, and waits
// while a window covers the garage. Positions are in the drop area's units (reference pixels);
// one world unit of sideways speed is 100 of them.
class AirDropGiftBoxForm final : public UIFormBase {
public:
    static constexpr float kUnitsPerWorldUnit = 100;

    explicit AirDropGiftBoxForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void ShowParachute(std::function<void()> onClickParachute, std::function<void()> onNotClickParachute);
    void HideParachute();

    bool IsParachuteShowing() const { return dropping; }
    // A window (shop, level-up, new car, settings, rating, offline earnings, wheel, daily reward,
    // collection, missions) is over the garage: no parachute starts, and one on its way waits.
    static bool AWindowCoversTheGarage();
    // The lane in the drop area's units, as of the last update.
    float LaneTopY() const { return laneTopY; }
    float LaneBottomY() const { return laneBottomY; }
    float LaneLeftX() const { return laneLeftX; }
    float LaneRightX() const { return laneRightX; }
    engine::RectTransform& AirDropBox() const { return *airDropBoxRectTrans; }
    float DropSpeed() const { return dropSpeed; }
    float TargetPosX() const { return targetPosX; }

private:
    glm::vec2 InDropArea(engine::RectTransform& point) const;
    void RefreshLane();

    engine::RectTransform* airDropBoxRectTrans = nullptr;
    engine::RectTransform* topPoint = nullptr;
    engine::RectTransform* bottomPoint = nullptr;
    engine::RectTransform* leftPoint = nullptr;
    engine::RectTransform* rightPoint = nullptr;
    engine::RectTransform* dropArea = nullptr;
    float dropSpeed = 0;
    bool dropping = false;
    bool pointerWasDown = false;
    float targetPosX = 0;
    float swayTime = 0;
    float laneTopY = 0, laneBottomY = 0, laneLeftX = 0, laneRightX = 0;
    std::function<void()> onClickParachuteBox;
    std::function<void()> onNotClickParachuteBox;
};

}  // namespace game
