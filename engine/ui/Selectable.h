#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvents.h"

namespace engine {

class Graphic;

// Base of pressable widgets: interactable flag and the pressed and disabled looks, shown by
// tinting the target graphic (the node's own graphic unless another is named).
class Selectable : public UIBehaviour, public UIEventHandler {
public:
    explicit Selectable(Node& owner) : UIBehaviour(owner) {}

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Interactable and allowed by every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic = graphic; }
    // Path of the target graphic's node below this one, resolved on Awake.
    void SetTargetGraphicPath(std::string path) { targetGraphicPath = std::move(path); }

    const glm::vec4& PressedTint() const { return pressedTint; }
    void SetPressedTint(const glm::vec4& value) { pressedTint = value; }
    const glm::vec4& DisabledTint() const { return disabledTint; }
    void SetDisabledTint(const glm::vec4& value) { disabledTint = value; }

    void Awake() override;
    void Update(float deltaTime, float realDeltaTime) override;

    bool Handles(UIEventKind kind) const override;
    void OnUiEvent(UIEventKind kind, PointerEventData& data) override;

protected:
    // A click that counts (interactable, on an active node).
    virtual void OnClicked(PointerEventData& data) = 0;
    void RefreshLook();

private:
    bool interactable = true;
    bool pressed = false;
    Graphic* targetGraphic = nullptr;
    std::string targetGraphicPath;
    glm::vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 disabledTint{0.75f, 0.75f, 0.75f, 0.6f};
};

}  // namespace engine
