#include "engine/ui/Button.h"

#include <algorithm>

namespace engine {

Button::~Button() { RemoveAllClickListeners(); }

int Button::AddClickListener(Listener listener) {
    listeners.push_back(std::make_shared<Entry>(Entry{nextId, std::move(listener)}));
    return nextId++;
}

void Button::RemoveClickListener(int id) {
    auto it = std::find_if(listeners.begin(), listeners.end(), [&](const auto& e) { return e->id == id; });
    if (it == listeners.end()) return;
    (*it)->removed = true;
    listeners.erase(it);
}

void Button::RemoveAllClickListeners() {
    for (auto& e : listeners) e->removed = true;
    listeners.clear();
}

void Button::Click() {
    if (!IsInteractable() || !GetNode().ActiveInHierarchy()) return;
    PointerEventData data;
    OnClicked(data);
}

void Button::OnClicked(PointerEventData&) {
    // A snapshot, as a scene walk guards its traversal: a listener may add or remove listeners,
    // or close the form that owns this button. The entries outlive the button.
    const auto current = listeners;
    for (const auto& e : current)
        if (!e->removed && e->listener) e->listener();
}

}  // namespace engine
