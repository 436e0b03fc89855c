#include "engine/ui/Button.h"

#include <algorithm>

namespace engine {

int Button::AddClickListener(Listener listener) {
    listeners.push_back({nextId, std::move(listener)});
    return nextId++;
}

void Button::RemoveClickListener(int id) {
    listeners.erase(
        std::remove_if(listeners.begin(), listeners.end(), [&](const Entry& e) { return e.id == id; }),
        listeners.end());
}

void Button::Click() {
    if (!IsInteractable() || !GetNode().ActiveInHierarchy()) return;
    PointerEventData data;
    OnClicked(data);
}

void Button::OnClicked(PointerEventData&) {
    // Copy: a listener may close the form that owns this button.
    std::vector<Entry> current = listeners;
    for (auto& e : current)
        if (e.listener) e.listener();
}

}  // namespace engine
