#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GetNode()); }

Graphic* Selectable::TargetGraphic() const {
    return targetGraphic ? targetGraphic : GetNode().Get<Graphic>();
}

void Selectable::Awake() {
    if (!targetGraphicPath.empty())
        if (Node* n = GetNode().Find(targetGraphicPath)) targetGraphic = n->Get<Graphic>();
    RefreshLook();
}

void Selectable::Update(float, float) { RefreshLook(); }

void Selectable::RefreshLook() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (!IsInteractable())
        g->SetTint(disabledTint);
    else
        g->SetTint(pressed ? pressedTint : glm::vec4(1.0f));
}

bool Selectable::Handles(UiEventKind kind) const {
    return kind == UiEventKind::PointerDown || kind == UiEventKind::PointerUp ||
           kind == UiEventKind::PointerClick;
}

void Selectable::OnUiEvent(UiEventKind kind, PointerEventData& data) {
    switch (kind) {
        case UiEventKind::PointerDown:
            pressed = IsInteractable();
            break;
        case UiEventKind::PointerUp:
            pressed = false;
            break;
        case UiEventKind::PointerClick:
            if (IsInteractable() && GetNode().ActiveInHierarchy()) OnClicked(data);
            break;
        default:
            break;
    }
    RefreshLook();
}

}  // namespace engine
