#pragma once

#include <functional>

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class RectTransform;
}

namespace game {

// The parachute with a gift box that now and then floats down across the garage. Open for the
// whole game; the box shows only while a parachute drops. It drifts towards where the player
// last touched. Positions are in the drop area's units (reference pixels); one world unit of
// sideways speed is 100 of them.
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
    engine::RectTransform& AirDropBox() const { return *airDropBoxRectTrans; }
    float DropSpeed() const { return dropSpeed; }
    float TargetPosX() const { return targetPosX; }

private:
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
    std::function<void()> onClickParachuteBox;
    std::function<void()> onNotClickParachuteBox;
};

}  // namespace game
