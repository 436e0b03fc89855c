#include "engine/ui/EventTrigger.h"

namespace engine {

bool EventTrigger::HasEntry(UIEventKind kind) const {
    for (const auto& e : entries)
        if (e.kind == kind) return true;
    return false;
}

void EventTrigger::Invoke(UIEventKind kind, PointerEventData& data) {
    // Copy: a callback may add or remove listeners.
    std::vector<Callback> callbacks;
    for (const auto& e : entries)
        if (e.kind == kind && e.callback) callbacks.push_back(e.callback);
    for (auto& c : callbacks) c(data);
}

}  // namespace engine
