/*
 * Keeps a group's forms in stacking order, where a form's index is its depth. Adding and removing
 * only edit the list; the caller must run Refresh afterwards to hand out the new depths.
 */
#include "engine/ui/UIGroup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/UIForm.h"
#include "engine/ui/UIFormLogic.h"

namespace engine {

bool UIGroup::HasForm(const UIForm* form) const {
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

void UIGroup::AddForm(UIForm* form) {
    if (HasForm(form)) return;
    forms.push_back(form);
    form->SetDepthInUIGroup(-1);  // makes the next Refresh tell it
}

void UIGroup::RemoveForm(UIForm* form) {
    forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

void UIGroup::Refresh() {
    // Copy: a depth handler may open or close forms.
    const std::vector<UIForm*> current = forms;
    for (size_t i = 0; i < current.size(); ++i) {
        UIForm* form = current[i];
        const int depthInGroup = static_cast<int>(i);
        // After the lowest of three forms is removed, the others go from 1 and 2 to 0 and 1 and
        // both are told.
        if (form->DepthInUIGroup() == depthInGroup) continue;
        form->SetDepthInUIGroup(depthInGroup);
        Log::Guard("form " + form->UIFormAssetName(),
                   [&] { form->Logic().OnDepthChanged(depth, depthInGroup); });
    }
}

}  // namespace engine
