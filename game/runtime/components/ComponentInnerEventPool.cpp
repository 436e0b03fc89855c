#include "game/runtime/components/ComponentInnerEventPool.h"

#include <algorithm>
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
    auto e = std::make_shared<Entry>();
    e->key = key;
    e->handler = std::move(handler);
    handlers[eventId].push_back(std::move(e));
}

void ComponentInnerEventPool::Unsubscribe(int eventId, engine::HandlerKey key) {
    auto it = handlers.find(eventId);
    auto found = it == handlers.end() ? decltype(it->second.begin()){}
                                      : std::find_if(it->second.begin(), it->second.end(),
                                                     [&](const auto& e) { return e->key == key; });
    if (it == handlers.end() || found == it->second.end())
        throw std::logic_error("inner event " + std::to_string(eventId) + ": handler is not subscribed");
    (*found)->removed = true;  // a delivery in progress holds a snapshot
    it->second.erase(found);
}

bool ComponentInnerEventPool::Check(int eventId, engine::HandlerKey key) const {
    auto it = handlers.find(eventId);
    return it != handlers.end() &&
           std::any_of(it->second.begin(), it->second.end(), [&](const auto& e) { return e->key == key; });
}

int ComponentInnerEventPool::HandlerCount(int eventId) const {
    auto it = handlers.find(eventId);
    return it == handlers.end() ? 0 : static_cast<int>(it->second.size());
}

void ComponentInnerEventPool::FireNow(EntityComponentBase* sender, ComponentInnerEventArgs* e) {
    if (!e) return;
    struct ReleaseOnExit {
        ComponentInnerEventArgs* e;
        ~ReleaseOnExit() {
            if (engine::Engine::Exists())
                engine::Engine::Current().Pool().Release(e);
            else
                delete e;
        }
    } release{e};
    auto it = handlers.find(e->Id());
    if (it == handlers.end() || it->second.empty()) return;
    const auto snapshot = it->second;
    for (const auto& entry : snapshot)
        if (!entry->removed) entry->handler(sender, *e);
}

}  // namespace game
