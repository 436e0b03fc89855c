#pragma once

#include <string>

#include "engine/events/GameEventArgs.h"

namespace engine {

// Reports of the scene manager, queued on the event bus. Engine report ids start at 10001,
// clear of the game's own event ids.
class LoadSceneSuccessEventArgs final : public PooledRecord<LoadSceneSuccessEventArgs, GameEventArgs> {
public:
    static constexpr int EventId = 10001;
    int Id() const override { return EventId; }
    int requestId = 0;
    std::string sceneAssetName;
};

class LoadSceneFailureEventArgs final : public PooledRecord<LoadSceneFailureEventArgs, GameEventArgs> {
public:
    static constexpr int EventId = 10002;
    int Id() const override { return EventId; }
    int requestId = 0;
    std::string sceneAssetName;
    std::string errorMessage;
};

}  // namespace engine
