#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class RectTransform;
struct PointerEventData;
}  // namespace engine

namespace game {

// The race's steering pad: a floating joystick appears where the finger lands and turns the
// drag into a control vector, published at once as OnJoystickControl so the car steers in the
// same frame as the touch.
class ControlForm final : public UIFormBase {
public:
    explicit ControlForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnPointerDown(engine::PointerEventData& data);
    void OnDrag(engine::PointerEventData& data);
    void OnPointerUp(engine::PointerEventData& data);

    float JoystickDraggableDistance() const { return joystickDraggableDistance; }
    void SetJoystickDraggableDistance(float value) { joystickDraggableDistance = value; }
    const std::optional<int>& CurrentTouchPointerId() const { return currentTouchPointerId; }
    engine::Node* TouchArea() const { return touchArea; }
    engine::Node* JoystickRoot() const { return joystickRoot; }
    engine::RectTransform* JoystickBase() const { return joystickBase; }
    engine::RectTransform* JoystickKnob() const { return joystickKnob; }

private:
    // A screen point in the anchored coordinates of the joystick's parent.
    glm::vec2 ToJoystickSpace(const glm::vec2& screen) const;
    void FireControl(const glm::vec2& value);

    engine::Node* touchArea = nullptr;
    engine::Node* joystickRoot = nullptr;
    engine::RectTransform* joystickBase = nullptr;
    engine::RectTransform* joystickKnob = nullptr;
    float joystickDraggableDistance = 100;
    std::optional<int> currentTouchPointerId;
};

}  // namespace game
