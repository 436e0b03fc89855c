#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Module.h"
#include "engine/events/GameEventArgs.h"

namespace engine {

// Identity of a handler: the object and, for member handlers, which method. Subscribing the same
// identity twice to one id is allowed and delivers twice, like a multicast delegate.
struct HandlerKey {
    const void* target = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};

    bool operator==(const HandlerKey& o) const {
        return target == o.target && std::memcmp(method, o.method, sizeof(method)) == 0;
    }
    template <class T, class M>
    static HandlerKey Of(const T* object, M member) {
        static_assert(sizeof(M) <= sizeof(HandlerKey::method));
        HandlerKey k;
        k.target = object;
        std::memcpy(k.method, &member, sizeof(M));
        return k;
    }
    static HandlerKey Of(const void* object, int tag = 0) {
        HandlerKey k;
        k.target = object;
        std::memcpy(k.method, &tag, sizeof(tag));
        return k;
    }
};

// Game-wide events. Fire queues a record for the next dispatch (once per frame, in firing
// order); FireNow runs every handler before it returns. Handlers that throw are logged and
// the others still run.
class EventBus final : public Module {
public:
    using Handler = std::function<void(const GameEventArgs&)>;

    explicit EventBus(ReferencePool& pool) : pool(pool) {}
    ~EventBus() override;

    template <class T>
    void Subscribe(int id, T* object, void (T::*method)(const GameEventArgs&)) {
        Subscribe(id, HandlerKey::Of(object, method),
                  [object, method](const GameEventArgs& e) { (object->*method)(e); });
    }
    template <class T>
    void Unsubscribe(int id, T* object, void (T::*method)(const GameEventArgs&)) {
        Unsubscribe(id, HandlerKey::Of(object, method));
    }
    template <class T>
    bool Check(int id, T* object, void (T::*method)(const GameEventArgs&)) const {
        return Check(id, HandlerKey::Of(object, method));
    }

    void Subscribe(int id, HandlerKey key, Handler handler);
    // Removes one subscription of that identity; an unknown one is ignored.
    void Unsubscribe(int id, HandlerKey key);
    bool Check(int id, HandlerKey key) const;
    int HandlerCount(int id) const;

    // Queued delivery; the bus owns the record from here on. A null record is ignored.
    void Fire(const void* sender, GameEventArgs* args);
    // Immediate delivery; the record returns to the pool when the call ends.
    void FireNow(const void* sender, GameEventArgs* args);

    // Delivers what was queued before this call; events fired meanwhile wait for the next one.
    void Dispatch();
    void Update(const Time&) override { Dispatch(); }
    void Shutdown() override;
    int QueuedCount() const { return static_cast<int>(queue.size()); }

private:
    struct Entry {
        HandlerKey key;
        Handler handler;
        bool removed = false;
    };
    struct Queued {
        const void* sender;
        GameEventArgs* args;
    };
    void Deliver(const GameEventArgs& args);

    ReferencePool& pool;
    std::unordered_map<int, std::vector<std::shared_ptr<Entry>>> handlers;
    std::vector<Queued> queue;
};

}  // namespace engine
