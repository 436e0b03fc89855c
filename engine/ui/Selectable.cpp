/*
 * Turns presses and releases into a tint on the target graphic and hands accepted clicks to the
 * derived widget's OnClicked. RefreshLook runs after each event and on every Update, so a changed
 * interactable flag or canvas group shows without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GetNode()); }

Graphic* Selectable::TargetGraphic() const {
    return targetGraphic ? targetGraphic : GetNode().Get<Graphic>();
}

void Selectable::Awake() {
    // A path that finds no node keeps the graphic set earlier; a node without a Graphic clears it,
    // and TargetGraphic falls back to this node's own.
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

bool Selectable::Handles(UIEventKind kind) const {
    return kind == UIEventKind::PointerDown || kind == UIEventKind::PointerUp ||
           kind == UIEventKind::PointerClick;
}

void Selectable::OnUiEvent(UIEventKind kind, PointerEventData& data) {
    switch (kind) {
        case UIEventKind::PointerDown:
            // A press begun while not interactable stays unpressed even if the widget is enabled
            // before the release.
            pressed = IsInteractable();
            break;
        case UIEventKind::PointerUp:
            pressed = false;
            break;
        case UIEventKind::PointerClick:
            if (IsInteractable() && GetNode().ActiveInHierarchy()) OnClicked(data);
            break;
        default:
            break;
    }
    RefreshLook();
}

}  // namespace engine
