#include "engine/events/EventBus.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

EventBus::~EventBus() { Shutdown(); }

void EventBus::Subscribe(int id, HandlerKey key, Handler handler) {
    auto e = std::make_shared<Entry>();
    e->key = key;
    e->handler = std::move(handler);
    handlers[id].push_back(std::move(e));
}

void EventBus::Unsubscribe(int id, HandlerKey key) {
    auto it = handlers.find(id);
    if (it == handlers.end()) return;
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->key == key; });
    if (found == list.end()) return;
    (*found)->removed = true;  // a dispatch in progress holds a snapshot and checks this
    list.erase(found);
}

bool EventBus::Check(int id, HandlerKey key) const {
    auto it = handlers.find(id);
    if (it == handlers.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const auto& e) { return e->key == key; });
}

int EventBus::HandlerCount(int id) const {
    auto it = handlers.find(id);
    return it == handlers.end() ? 0 : static_cast<int>(it->second.size());
}

void EventBus::Fire(const void* sender, GameEventArgs* args) {
    if (!args) return;
    queue.push_back({sender, args});
}

void EventBus::FireNow(const void*, GameEventArgs* args) {
    if (!args) return;
    Deliver(*args);
    pool.Release(args);
}

void EventBus::Deliver(const GameEventArgs& args) {
    auto it = handlers.find(args.Id());
    if (it == handlers.end() || it->second.empty()) return;
    // Handlers may subscribe or unsubscribe while we deliver: work on a snapshot.
    const auto snapshot = it->second;
    for (const auto& e : snapshot) {
        if (e->removed) continue;
        try {
            e->handler(args);
        } catch (const std::exception& ex) {
            Log::Exception("event " + std::to_string(args.Id()) + " handler", ex);
        } catch (...) {
            Log::UnknownException("event " + std::to_string(args.Id()) + " handler");
        }
    }
}

void EventBus::Dispatch() {
    if (queue.empty()) return;
    std::vector<Queued> batch;
    batch.swap(queue);
    for (auto& q : batch) {
        Deliver(*q.args);
        pool.Release(q.args);
    }
}

void EventBus::Shutdown() {
    for (auto& q : queue) pool.Release(q.args);
    queue.clear();
}

}  // namespace engine
