/*
 * Walks up from a node until an enabled group forbids interaction or shuts out its parents.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        const CanvasGroup* group = n->Get<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        if (!group->interactable) return false;
        // Tested after interactable, so the group's own setting still counts.
        if (group->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace engine
