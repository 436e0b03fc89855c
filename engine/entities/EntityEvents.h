#pragma once

#include <string>

#include "engine/events/GameEventArgs.h"

namespace engine {

class Entity;

// Reports of the entity manager, delivered at once (FireNow): an entity's completion runs in the
// frame in which it was shown. Engine report ids start at 10001, clear of the game's ids.
class ShowEntitySuccessEventArgs final : public PooledRecord<ShowEntitySuccessEventArgs, GameEventArgs> {
public:
    static constexpr int EventId = 10011;
    int Id() const override { return EventId; }
    Entity* entity = nullptr;
};

// A show that cannot complete: missing or broken prefab, unknown group, id already in use.
class ShowEntityFailureEventArgs final : public PooledRecord<ShowEntityFailureEventArgs, GameEventArgs> {
public:
    static constexpr int EventId = 10012;
    int Id() const override { return EventId; }
    int entityId = 0;
    std::string entityAssetName;
    std::string groupName;
    std::string errorMessage;
};

}  // namespace engine
