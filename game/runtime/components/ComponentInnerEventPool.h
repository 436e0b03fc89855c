#pragma once

#include <functional>

#include "engine/events/HandlerList.h"

namespace game {

class ComponentInnerEventArgs;
class EntityComponentBase;

using ComponentInnerEventHandler =
    std::function<void(EntityComponentBase* sender, const ComponentInnerEventArgs& e)>;

// Dispatches one entity's inner events at once, in subscription order, by the rules of the
// engine's HandlerList (a throwing handler is logged, the others still run). Handlers are told
// apart by object and method; subscribing one twice to an id, or removing one that is not there,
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
    engine::HandlerList<EntityComponentBase*, const ComponentInnerEventArgs&> handlers;
};

}  // namespace game
