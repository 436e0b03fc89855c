#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/events/EventBus.h"

namespace game {

class ComponentInnerEventArgs;
class EntityComponentBase;

using ComponentInnerEventHandler =
    std::function<void(EntityComponentBase* sender, const ComponentInnerEventArgs& e)>;

// Dispatches one entity's inner events at once, in subscription order. Handlers are told apart
// by object and method; subscribing one twice to an id, or removing one that is not there,
// throws std::logic_error.
class ComponentInnerEventPool {
public:
    void Subscribe(int eventId, engine::HandlerKey key, ComponentInnerEventHandler handler);
    void Unsubscribe(int eventId, engine::HandlerKey key);
    bool Check(int eventId, engine::HandlerKey key) const;
    int HandlerCount(int eventId) const;
    // Delivers, then gives the record back to the engine's pool (also when a handler throws).
    void FireNow(EntityComponentBase* sender, ComponentInnerEventArgs* e);

private:
    struct Entry {
        engine::HandlerKey key;
        ComponentInnerEventHandler handler;
        bool removed = false;
    };
    std::unordered_map<int, std::vector<std::shared_ptr<Entry>>> handlers;
};

}  // namespace game
