#include "game/runtime/common/PropagateEventTrigger.h"

namespace game {

void PropagateEventTrigger::OnUiEvent(engine::UiEventKind kind, engine::PointerEventData& data) {
    if (HasEntry(kind)) {
        Invoke(kind, data);
        return;
    }
    engine::Node* parent = GetNode().Parent();
    if (parent && !isStopAllEventPropagate) engine::UiEvents::ExecuteHierarchy(parent, kind, data);
}

}  // namespace game
