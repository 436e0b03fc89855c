/*
 * Runs its own entry for an event kind or passes the event upward, never both.
 */
#include "game/runtime/common/PropagateEventTrigger.h"

namespace game {

void PropagateEventTrigger::OnUiEvent(engine::UIEventKind kind, engine::PointerEventData& data) {
    if (HasEntry(kind)) {
        Invoke(kind, data);
        return;
    }
    engine::Node* parent = GetNode().Parent();
    // Starting at the parent keeps this trigger, which accepts every kind, from getting the event
    // again.
    if (parent && !isStopAllEventPropagate) engine::UIEvents::ExecuteHierarchy(parent, kind, data);
}

}  // namespace game
