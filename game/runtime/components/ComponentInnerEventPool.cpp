/*
 * Passes one entity's subscriptions and events on to a single HandlerList, checking each request
 * first so that a misuse throws instead of going unnoticed. FireNow takes over the record it is
 * given: handlers see it by reference and it is released before the call returns, so neither the
 * sender nor a handler may keep the pointer.
 */
#include "game/runtime/components/ComponentInnerEventPool.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "game/runtime/components/ComponentInnerEventArgs.h"

namespace game {

void ComponentInnerEventPool::Subscribe(int eventId, engine::HandlerKey key,
                                        ComponentInnerEventHandler handler) {
    if (!handler) throw std::logic_error("inner event " + std::to_string(eventId) + ": empty handler");
    if (Check(eventId, key))
        throw std::logic_error("inner event " + std::to_string(eventId) + ": handler subscribed twice");
    handlers.Add(eventId, key, std::move(handler));
}

void ComponentInnerEventPool::Unsubscribe(int eventId, engine::HandlerKey key) {
    if (!handlers.Remove(eventId, key))
        throw std::logic_error("inner event " + std::to_string(eventId) + ": handler is not subscribed");
}

bool ComponentInnerEventPool::Check(int eventId, engine::HandlerKey key) const {
    return handlers.Contains(eventId, key);
}

int ComponentInnerEventPool::HandlerCount(int eventId) const { return handlers.Count(eventId); }

void ComponentInnerEventPool::FireNow(EntityComponentBase* sender, ComponentInnerEventArgs* e) {
    if (!e) return;
    // Set up before the dispatch so that its destructor runs on a normal return and on unwinding
    // alike. Without an engine there is no pool to return to, so the record is deleted.
    struct ReleaseOnExit {
        ComponentInnerEventArgs* e;
        ~ReleaseOnExit() {
            if (engine::Engine::Exists())
                engine::Engine::Current().Pool().Release(e);
            else
                delete e;
        }
    } release{e};
    handlers.Invoke(e->Id(), "inner event", sender, *e);
}

}  // namespace game
