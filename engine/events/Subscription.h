#pragma once

#include <memory>
#include <utility>

#include "engine/events/HandlerList.h"

namespace engine {

// One handler on an event source, taken back when the handle goes: destroyed, reset or assigned
// over. It moves but never copies, so exactly one owner undoes it. A source that went first (the
// bus at engine shutdown) leaves nothing to undo.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<HandlerSource> source, int id, HandlerKey key)
        : source(std::move(source)), id(id), key(key) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { Take(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto s = source.lock()) s->Remove(id, key);
        source.reset();
    }
    // Still delivering: neither reset nor removed at its source.
    bool Active() const {
        auto s = source.lock();
        return s && s->Contains(id, key);
    }

private:
    void Take(Subscription& other) {
        source = std::move(other.source);
        other.source.reset();
        id = other.id;
        key = other.key;
    }

    std::weak_ptr<HandlerSource> source;
    int id = 0;
    HandlerKey key;
};

}  // namespace engine
