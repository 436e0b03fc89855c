#pragma once

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"

namespace engine {

// The subscriptions one object holds on the running engine's bus, undone together: by Clear at
// the object's mirror moment (OnRemove, closing), at the latest when it is destroyed. Once the
// engine has gone there is nothing left to undo.
class EventSubscriptions {
public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;
    ~EventSubscriptions() { Clear(); }

    template <class T>
    void Add(int id, T* object, void (T::*method)(const GameEventArgs&)) {
        EventBus& events = Engine::Current().Events();
        events.Subscribe(id, object, method);
        bus = &events;
        held.emplace_back(id, HandlerKey::Of(object, method));
    }

    void Clear() {
        if (bus && Engine::Exists() && &Engine::Current().Events() == bus)
            for (const auto& [id, key] : held) bus->Unsubscribe(id, key);
        held.clear();
        bus = nullptr;
    }

    bool Empty() const { return held.empty(); }

private:
    EventBus* bus = nullptr;
    std::vector<std::pair<int, HandlerKey>> held;
};

}  // namespace engine
