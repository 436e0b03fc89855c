/*
 * Holds the last reported focus state and the handlers by owner; a report that changes the state
 * reaches the handlers in the order they subscribed.
 */
#include "engine/platform/FocusEvents.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void FocusEvents::Subscribe(const void* owner, Handler handler) {
    handlers.push_back({owner, std::move(handler)});
}

void FocusEvents::Unsubscribe(const void* owner) {
    handlers.erase(
        std::remove_if(handlers.begin(), handlers.end(), [&](const Entry& e) { return e.owner == owner; }),
        handlers.end());
}

void FocusEvents::Report(bool hasFocus) {
    if (hasFocus == focused) return;
    // Stored before the handlers run, so one that asks HasFocus() already sees the new state.
    focused = hasFocus;
    // A copy: a handler may unsubscribe itself.
    const auto current = handlers;
    for (const auto& e : current) Log::Guard("focus handler", [&] { e.handler(hasFocus); });
}

}  // namespace engine
