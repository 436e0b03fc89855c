#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Module.h"
#include "engine/events/GameEventArgs.h"
#include "engine/events/HandlerList.h"
#include "engine/events/Subscription.h"

namespace engine {

// Game-wide events. Fire queues a record for the next dispatch (once per frame, in firing
// order); FireNow runs every handler before it returns. Either way every handler receives the
// sender and the record, by the rules of HandlerList (a throwing handler is logged, the others
// still run). Subscribing the same identity twice to one id is allowed and delivers twice, like a
// multicast delegate.
//
// Game code listens through Listen, which hands the record to the handler as its own class and
// returns the Subscription that takes the handler back when it goes; Subscribe/Unsubscribe pairs
// remain for the callers that name the identity themselves.
class EventBus final : public Module {
public:
    using Handler = std::function<void(const void* sender, const GameEventArgs&)>;
    // Most handlers never read the sender.
    using RecordHandler = std::function<void(const GameEventArgs&)>;

    explicit EventBus(ReferencePool& pool) : pool(pool) {}
    ~EventBus() override;

    // The record's class names the event (its EventId); a handler of a record of another class
    // under that id is skipped.
    template <class Args, class T>
    Subscription Listen(T* object, void (T::*method)(const Args&)) {
        static_assert(!std::is_same_v<Args, GameEventArgs>, "an untyped handler names its event id");
        return Listen(Args::EventId, object, method);
    }
    // One handler for several events: it takes the base record and names each id.
    template <class T>
    Subscription Listen(int id, T* object, void (T::*method)(const GameEventArgs&)) {
        const HandlerKey key = HandlerKey::Of(object, method);
        Subscribe(id, key,
                  Handler([object, method](const void*, const GameEventArgs& e) { (object->*method)(e); }));
        return Subscription(handlers, id, key);
    }
    template <class Args, class T>
    Subscription Listen(int id, T* object, void (T::*method)(const Args&)) {
        const HandlerKey key = HandlerKey::Of(object, method);
        Subscribe(id, key, Handler([object, method](const void*, const GameEventArgs& e) {
                      if (const auto* args = dynamic_cast<const Args*>(&e)) (object->*method)(*args);
                  }));
        return Subscription(handlers, id, key);
    }
    // A handler that is no object's method; each call is a subscription of its own.
    template <class Args>
    Subscription Listen(std::function<void(const Args&)> handler) {
        const HandlerKey key = HandlerKey::Of(handlers.get(), ++lastListenerTag);
        Subscribe(Args::EventId, key,
                  Handler([handler = std::move(handler)](const void*, const GameEventArgs& e) {
                      if (const auto* args = dynamic_cast<const Args*>(&e)) handler(*args);
                  }));
        return Subscription(handlers, Args::EventId, key);
    }

    template <class T>
    void Subscribe(int id, T* object, void (T::*method)(const GameEventArgs&)) {
        Subscribe(id, HandlerKey::Of(object, method),
                  Handler([object, method](const void*, const GameEventArgs& e) { (object->*method)(e); }));
    }
    template <class T>
    void Subscribe(int id, T* object, void (T::*method)(const void* sender, const GameEventArgs&)) {
        Subscribe(id, HandlerKey::Of(object, method),
                  Handler([object, method](const void* sender, const GameEventArgs& e) {
                      (object->*method)(sender, e);
                  }));
    }
    template <class T>
    void Unsubscribe(int id, T* object, void (T::*method)(const void* sender, const GameEventArgs&)) {
        Unsubscribe(id, HandlerKey::Of(object, method));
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
    void Subscribe(int id, HandlerKey key, RecordHandler handler);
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
    struct Queued {
        const void* sender;
        GameEventArgs* args;
    };

    ReferencePool& pool;
    // Shared so that a Subscription outliving the bus finds it gone instead of dangling.
    std::shared_ptr<HandlerList<const void*, const GameEventArgs&>> handlers =
        std::make_shared<HandlerList<const void*, const GameEventArgs&>>();
    int lastListenerTag = 0;
    std::vector<Queued> queue;
};

}  // namespace engine
