#pragma once

#include "engine/core/Engine.h"
#include "engine/events/GameEventArgs.h"

namespace game {

// What every pooled event record shares: its id, a fresh record from the engine's pool for its
// Create to fill, and a Clear() that makes it fresh again. Base is the kind of record (game event
// or inner event), T the record.
template <class Base, class T, int IdValue>
class PooledEventArgs : public engine::PooledRecord<T, Base> {
public:
    static constexpr int EventId = IdValue;
    int Id() const override { return EventId; }

protected:
    static T* Acquire() { return engine::Engine::Current().Pool().Acquire<T>(); }
};

// A game-wide event record.
template <class T, int IdValue>
using GameEventArgsOf = PooledEventArgs<engine::GameEventArgs, T, IdValue>;

}  // namespace game
