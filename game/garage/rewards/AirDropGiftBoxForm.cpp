/*
 * Lets a gift box float down from a random spot and reports taps and the end of the drop through
 * callbacks. ShowParachute stores the callbacks and starts the fall, and OnUpdate moves the box
 * while the dropping flag is set. A tap on the box does not end the drop by itself; that is left
 * to the click callback. Reaching the bottom, closing the form and an outside call share
 * HideParachute, which runs the not-clicked callback.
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
        if (dropping && onClickParachuteBox) onClickParachuteBox();
    });
    const float duration = SettingUtility::GameSetting().airDropDropOutDuration;
    // Speed comes from the height between the two markers: 1200 units over a duration of 6 seconds
    // give 200 units per second. The lower limit of 0.01 keeps a zero duration from dividing by
    // zero.
    dropSpeed =
        (topPoint->AnchoredPosition().y - bottomPoint->AnchoredPosition().y) / std::max(0.01f, duration);
}

void AirDropGiftBoxForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    HideParachute();
}

void AirDropGiftBoxForm::OnClose(bool isShutdown, const std::any& userData) {
    HideParachute();
    UIFormBase::OnClose(isShutdown, userData);
}

// Callbacks of a drop still running are replaced without being called, so ask IsParachuteShowing
// first.
void AirDropGiftBoxForm::ShowParachute(std::function<void()> onClickParachute,
                                       std::function<void()> onNotClickParachute) {
    onClickParachuteBox = std::move(onClickParachute);
    onNotClickParachuteBox = std::move(onNotClickParachute);
    dropping = true;
    swayTime = 0;
    const float t = engine::Engine::Current().GetRandom().Value();
    const glm::vec2 left = leftPoint->AnchoredPosition();
    const glm::vec2 start = left + (rightPoint->AnchoredPosition() - left) * t;
    airDropBoxRectTrans->SetAnchoredPosition(start);
    airDropBoxRectTrans->GetNode().SetLocalEulerAngles({0, 0, 0});
    airDropBoxRectTrans->GetNode().SetActive(true);
    // Aiming at its own start makes the box fall straight until the player presses somewhere.
    targetPosX = start.x;
    auto* pointer = engine::PointerInput::Current();
    pointerWasDown = pointer && pointer->IsPointerDown(0);
}

void AirDropGiftBoxForm::HideParachute() {
    if (airDropBoxRectTrans) airDropBoxRectTrans->GetNode().SetActive(false);
    dropping = false;
    // Taken first: the callback may show the next parachute.
    auto notClicked = std::move(onNotClickParachuteBox);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly; a second
    // hide then has nothing to call.
    onNotClickParachuteBox = nullptr;
    onClickParachuteBox = nullptr;
    if (notClicked) notClicked();
}

void AirDropGiftBoxForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!dropping) return;
    auto* pointer = engine::PointerInput::Current();
    const auto* press = pointer ? pointer->Pressed(0) : nullptr;
    if (press && !pointerWasDown)
        targetPosX = UIUtility::ScreenPositionToCanvasAnchoredPosition(press->pressPosition, *dropArea).x;
    pointerWasDown = press != nullptr;

    const float maxSide = SettingUtility::GameSetting().airDropXMoveSpeed * kUnitsPerWorldUnit;
    glm::vec2 position = airDropBoxRectTrans->AnchoredPosition();
    position.y -= dropSpeed * elapseSeconds;
    // The remaining distance doubles as the speed, capped on both sides. With a cap of 200 units
    // per second, a target 500 away is approached at 200 and one 50 away at 50, so the box slows
    // down as it gets near.
    position.x += std::clamp(targetPosX - position.x, -maxSide, maxSide) * elapseSeconds;
    airDropBoxRectTrans->SetAnchoredPosition(position);
    // A slow swing under the canopy.
    swayTime += elapseSeconds;
    airDropBoxRectTrans->GetNode().SetLocalEulerAngles({0, 0, 6.0f * std::sin(swayTime * 1.7f)});
    if (position.y <= bottomPoint->AnchoredPosition().y) HideParachute();
}

}  // namespace game
