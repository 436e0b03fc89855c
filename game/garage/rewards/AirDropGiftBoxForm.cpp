/*
 * Moves one gift box down a lane, steers it towards the player's presses and reports when its drop
 * ends. ShowParachute stores the two callbacks and places the box at the top, OnUpdate moves it
 * each frame, and HideParachute ends the drop and runs the not-clicked callback. The lane is
 * measured again on every moving frame from four marker points, so it follows the screen layout.
 * The dropping flag gates both the movement and the tap.
 */
#include "game/garage/rewards/AirDropGiftBoxForm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/garage/common/GarageWindows.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void AirDropGiftBoxForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    dropArea = &Bind<engine::RectTransform>("SafeArea/DropArea");
    airDropBoxRectTrans = &Bind<engine::RectTransform>("SafeArea/DropArea/AirDropBox");
    topPoint = &Bind<engine::RectTransform>("SafeArea/DropArea/TopPoint");
    bottomPoint = &Bind<engine::RectTransform>("SafeArea/DropArea/BottomPoint");
    leftPoint = &Bind<engine::RectTransform>("SafeArea/DropArea/LeftPoint");
    rightPoint = &Bind<engine::RectTransform>("SafeArea/DropArea/RightPoint");
    Bind<engine::Button>("SafeArea/DropArea/AirDropBox").AddClickListener([this] {
        // The callback is looked up at the tap, so this one listener serves every parachute. The
        // tap itself does not end the drop; HideParachute does.
        if (dropping && onClickParachuteBox) onClickParachuteBox();
    });
    const float duration = SettingUtility::GameSetting().airDropDropOutDuration;
    // A first value until RefreshLane measures the real lane. The lower bound of 0.01 avoids
    // dividing by zero.
    dropSpeed =
        (topPoint->AnchoredPosition().y - bottomPoint->AnchoredPosition().y) / std::max(0.01f, duration);
}

bool AirDropGiftBoxForm::AWindowCoversTheGarage() {
    for (int type : kGarageWindows)
        if (UIUtility::IsFormOpenedOrOpening(type)) return true;
    return false;
}

glm::vec2 AirDropGiftBoxForm::InDropArea(engine::RectTransform& point) const {
    // The point's layout must be current before its screen position is read.
    point.Refresh();
    return UIUtility::ScreenPositionToCanvasAnchoredPosition(point.ScreenPosition(), *dropArea);
}

void AirDropGiftBoxForm::RefreshLane() {
    // The points hang from the top and the bottom edges, so the lane stays between the top bar
    // and the bottom buttons on any screen; the parachute's x stays clear of RACE.
    const glm::vec2 top = InDropArea(*topPoint), bottom = InDropArea(*bottomPoint);
    laneTopY = top.y;
    // Keeps the bottom at least one unit below the top, so the speed is always positive and the
    // box always lands: a top of 200 and a bottom of 250 give 199.
    laneBottomY = std::min(bottom.y, top.y - 1);
    laneLeftX = InDropArea(*leftPoint).x;
    // std::clamp in OnUpdate needs the right edge not to be less than the left.
    laneRightX = std::max(laneLeftX, InDropArea(*rightPoint).x);
    // The speed follows the lane's height, so a drop takes the set time on any screen: 1000 units
    // in 10 seconds is 100 a second.
    dropSpeed =
        (laneTopY - laneBottomY) / std::max(0.01f, SettingUtility::GameSetting().airDropDropOutDuration);
}

void AirDropGiftBoxForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    HideParachute();
}

void AirDropGiftBoxForm::OnClose(bool isShutdown, const std::any& userData) {
    // Closing in the middle of a drop counts as not clicked, so that callback runs here.
    HideParachute();
    UIFormBase::OnClose(isShutdown, userData);
}

void AirDropGiftBoxForm::ShowParachute(std::function<void()> onClickParachute,
                                       std::function<void()> onNotClickParachute) {
    // Replaces the callbacks of a parachute still on its way without running them.
    onClickParachuteBox = std::move(onClickParachute);
    onNotClickParachuteBox = std::move(onNotClickParachute);
    dropping = true;
    swayTime = 0;
    RefreshLane();
    const float t = engine::Engine::Current().GetRandom().Value();
    const glm::vec2 start{laneLeftX + (laneRightX - laneLeftX) * t, laneTopY};
    airDropBoxRectTrans->SetAnchoredPosition(start);
    airDropBoxRectTrans->GetNode().SetLocalEulerAngles({0, 0, 0});
    airDropBoxRectTrans->GetNode().SetActive(true);
    // The target starts at the box's own x, so it falls straight down until the player presses.
    targetPosX = start.x;
    auto* pointer = engine::PointerInput::Current();
    // A finger already down when the parachute appears is not a new press and must not steer it.
    pointerWasDown = pointer && pointer->IsPointerDown(0);
}

void AirDropGiftBoxForm::HideParachute() {
    // The box is null until OnInit has bound it.
    if (airDropBoxRectTrans) airDropBoxRectTrans->GetNode().SetActive(false);
    dropping = false;
    // Taken first: the callback may show the next parachute.
    auto notClicked = std::move(onNotClickParachuteBox);
    // A moved-from std::function is in an unspecified state, so it is cleared explicitly. This has
    // to happen before the call, or it would wipe the callback of a parachute shown from inside
    // it.
    onNotClickParachuteBox = nullptr;
    onClickParachuteBox = nullptr;
    if (notClicked) notClicked();
}

void AirDropGiftBoxForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!dropping) return;
    auto* pointer = engine::PointerInput::Current();
    const auto* press = pointer ? pointer->Pressed(0) : nullptr;
    if (AWindowCoversTheGarage()) {
        // Behind a window the parachute cannot be tapped: it waits, and the window's presses
        // (the one that closes it too) do not steer it.
        pointerWasDown = press != nullptr;
        return;
    }
    RefreshLane();
    // Only the frame in which a press begins sets the target; holding or dragging does not change
    // it.
    if (press && !pointerWasDown)
        targetPosX = UIUtility::ScreenPositionToCanvasAnchoredPosition(press->pressPosition, *dropArea).x;
    targetPosX = std::clamp(targetPosX, laneLeftX, laneRightX);
    pointerWasDown = press != nullptr;

    const float maxSide = SettingUtility::GameSetting().airDropXMoveSpeed * kUnitsPerWorldUnit;
    glm::vec2 position = airDropBoxRectTrans->AnchoredPosition();
    position.y -= dropSpeed * elapseSeconds;
    // The distance is capped before it is scaled by time. With a cap of 200 and a frame of 0.02
    // seconds, a target 500 away moves the box 4 units and one 50 away moves it 1, so it slows
    // down as it arrives.
    position.x += std::clamp(targetPosX - position.x, -maxSide, maxSide) * elapseSeconds;
    // The lane may have narrowed since the last frame and left the box outside it.
    position.x = std::clamp(position.x, laneLeftX, laneRightX);
    airDropBoxRectTrans->SetAnchoredPosition(position);
    // A slow swing under the canopy.
    swayTime += elapseSeconds;
    // Swings 6 degrees to each side, with a full cycle of about 3.7 seconds.
    airDropBoxRectTrans->GetNode().SetLocalEulerAngles({0, 0, 6.0f * std::sin(swayTime * 1.7f)});
    // Comes last because the callback may start a new parachute, whose position must not be
    // overwritten by this frame's.
    if (position.y <= laneBottomY) HideParachute();
}

}  // namespace game
