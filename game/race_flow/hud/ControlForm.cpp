/*
 * Follows one pointer from press to release and fires a control vector for each of its drags, then
 * a zero vector when it lifts. Knob and base are kept in the anchored space of the joystick's
 * parent, and the vector is their offset divided by the draggable distance, so its length stays
 * within 1. The pointer id is the shared state: it is set on press, checked on drag and release,
 * and cleared on release or close.
 */
#include "game/race_flow/hud/ControlForm.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvents.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void ControlForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    touchArea = &BindNode("TouchArea");
    joystickRoot = &BindNode("Joystick");
    joystickBase = &Bind<engine::RectTransform>("Joystick/Base");
    joystickKnob = &Bind<engine::RectTransform>("Joystick/Knob");
    joystickRoot->SetActive(false);
    // The listeners are added in OnInit and not on each opening, so a touch is not handled several
    // times after the form has been reopened.
    UIUtility::AddEventListener(touchArea, engine::UIEventKind::PointerDown,
                                [this](engine::PointerEventData& d) { OnPointerDown(d); });
    UIUtility::AddEventListener(touchArea, engine::UIEventKind::Drag,
                                [this](engine::PointerEventData& d) { OnDrag(d); });
    UIUtility::AddEventListener(touchArea, engine::UIEventKind::PointerUp,
                                [this](engine::PointerEventData& d) { OnPointerUp(d); });
}

void ControlForm::OnClose(bool isShutdown, const std::any& userData) {
    joystickRoot->SetActive(false);
    // If the form closes under a finger, its release may not arrive; with the old id still set,
    // OnPointerDown would refuse every press after reopening.
    currentTouchPointerId.reset();
    UIFormBase::OnClose(isShutdown, userData);
}

glm::vec2 ControlForm::ToJoystickSpace(const glm::vec2& screen) const {
    auto* parent = engine::RectTransform::Of(*joystickRoot);
    // Without a parent rect there is nothing to convert to, so the screen point is used as it is.
    return parent ? UIUtility::ScreenPositionToCanvasAnchoredPosition(screen, *parent) : screen;
}

void ControlForm::OnPointerDown(engine::PointerEventData& data) {
    // While one finger steers, further fingers are ignored until it lifts.
    if (currentTouchPointerId) return;
    currentTouchPointerId = data.pointerId;
    joystickRoot->SetActive(true);
    // The press lands in the same space as the drags, or the base would jump on the first move.
    const glm::vec2 p = ToJoystickSpace(data.position);
    // Base and knob start at the same point, so the offset is zero and steering begins only with
    // the first drag.
    joystickBase->SetAnchoredPosition(p);
    joystickKnob->SetAnchoredPosition(p);
}

void ControlForm::OnDrag(engine::PointerEventData& data) {
    if (!currentTouchPointerId || *currentTouchPointerId != data.pointerId) return;
    const glm::vec2 knob = ToJoystickSpace(data.position);
    joystickKnob->SetAnchoredPosition(knob);
    glm::vec2 base = joystickBase->AnchoredPosition();
    const float distance = glm::length(knob - base);
    // Past the limit the base is pulled along the line to the finger until it is exactly the limit
    // away. With a limit of 100, base (0, 0) and finger (150, 0), the base moves to (50, 0) and
    // the vector is (1, 0). The division is harmless because the distance is greater than the
    // limit here.
    if (distance > joystickDraggableDistance) {
        // The base follows the finger.
        base = knob + (base - knob) / distance * joystickDraggableDistance;
        joystickBase->SetAnchoredPosition(base);
    }
    // Within the limit the vector is proportional: 50 units to the right at a limit of 100 gives
    // (0.5, 0).
    FireControl((knob - base) / joystickDraggableDistance);
}

void ControlForm::OnPointerUp(engine::PointerEventData& data) {
    if (!currentTouchPointerId || *currentTouchPointerId != data.pointerId) return;
    currentTouchPointerId.reset();
    joystickRoot->SetActive(false);
    // Sent so that the last drag's vector does not remain the latest control value after the
    // finger has gone.
    FireControl({0, 0});
}

void ControlForm::FireControl(const glm::vec2& value) {
    engine::Engine::Current().Events().FireNow(this, OnJoystickControlEventArgs::Create(value));
}

}  // namespace game
