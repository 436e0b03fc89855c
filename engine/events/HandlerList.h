#pragma once

#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Identity of a handler: the object and, for member handlers, which method.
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

// What a Subscription takes its handler back from.
class HandlerSource {
public:
    virtual ~HandlerSource() = default;
    virtual bool Remove(int id, HandlerKey key) = 0;
    virtual bool Contains(int id, HandlerKey key) const = 0;
};

// The handlers of one event source, by event id, in subscription order: the event bus and each
// entity's inner events keep theirs here, so both deliver by the same rules.
// - Delivery walks a snapshot: a handler may subscribe or unsubscribe while it runs; one removed
//   meanwhile is skipped, one added waits for the next delivery.
// - A handler that throws is logged with its event id, and the next handler still runs.
template <class... Args>
class HandlerList final : public HandlerSource {
public:
    using Handler = std::function<void(Args...)>;

    void Add(int id, HandlerKey key, Handler handler) {
        auto e = std::make_shared<Entry>();
        e->key = key;
        e->handler = std::move(handler);
        lists[id].push_back(std::move(e));
    }
    // Removes the first subscription of that identity; false when there is none.
    bool Remove(int id, HandlerKey key) override {
        auto it = lists.find(id);
        if (it == lists.end()) return false;
        auto& list = it->second;
        for (auto e = list.begin(); e != list.end(); ++e) {
            if ((*e)->key == key) {
                (*e)->removed = true;  // a delivery in progress holds a snapshot and checks this
                list.erase(e);
                return true;
            }
        }
        return false;
    }
    bool Contains(int id, HandlerKey key) const override {
        auto it = lists.find(id);
        if (it == lists.end()) return false;
        for (const auto& e : it->second)
            if (e->key == key) return true;
        return false;
    }
    int Count(int id) const {
        auto it = lists.find(id);
        return it == lists.end() ? 0 : static_cast<int>(it->second.size());
    }
    void Clear() { lists.clear(); }

    // `what` names the source in the log ("event", "inner event").
    void Invoke(int id, const char* what, Args... args) const {
        auto it = lists.find(id);
        if (it == lists.end() || it->second.empty()) return;
        const auto snapshot = it->second;
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            try {
                e->handler(args...);
            } catch (const std::exception& ex) {
                Log::Exception(Where(what, id), ex);
            } catch (...) {
                Log::UnknownException(Where(what, id));
            }
        }
    }

private:
    struct Entry {
        HandlerKey key;
        Handler handler;
        bool removed = false;
    };
    static std::string Where(const char* what, int id) {
        return std::string(what) + " " + std::to_string(id) + " handler";
    }

    std::unordered_map<int, std::vector<std::shared_ptr<Entry>>> lists;
};

}  // namespace engine
