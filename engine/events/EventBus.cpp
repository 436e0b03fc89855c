/*
 * Delivers event records through the shared handler list, at once or from a queue, and returns
 * them to the pool after their handlers or undelivered at shutdown.
 */
#include "engine/events/EventBus.h"

namespace engine {

EventBus::~EventBus() { Shutdown(); }

void EventBus::Subscribe(int id, HandlerKey key, Handler handler) {
    handlers->Add(id, key, std::move(handler));
}

void EventBus::Subscribe(int id, HandlerKey key, RecordHandler handler) {
    handlers->Add(id, key,
                  [handler = std::move(handler)](const void*, const GameEventArgs& e) { handler(e); });
}

void EventBus::Unsubscribe(int id, HandlerKey key) { handlers->Remove(id, key); }

bool EventBus::Check(int id, HandlerKey key) const { return handlers->Contains(id, key); }

int EventBus::HandlerCount(int id) const { return handlers->Count(id); }

void EventBus::Fire(const void* sender, GameEventArgs* args) {
    if (!args) return;
    queue.push_back({sender, args});
}

void EventBus::FireNow(const void* sender, GameEventArgs* args) {
    if (!args) return;
    handlers->Invoke(args->Id(), "event", sender, *args);
    // Reached even when a handler throws, since Invoke catches it.
    pool.Release(args);
}

void EventBus::Dispatch() {
    if (queue.empty()) return;
    std::vector<Queued> batch;
    // Handlers may call Fire during the loop, and growing the vector being walked would invalidate
    // its iterators. With A and B queued, a C fired by A's handler lands in the emptied queue.
    batch.swap(queue);
    for (auto& q : batch) {
        handlers->Invoke(q.args->Id(), "event", q.sender, *q.args);
        pool.Release(q.args);
    }
}

void EventBus::Shutdown() {
    for (auto& q : queue) pool.Release(q.args);
    // Lets the destructor run this again after an explicit Shutdown without releasing a record
    // twice.
    queue.clear();
}

}  // namespace engine
