#pragma once

#include "engine/core/ReferencePool.h"
#include "game/runtime/events/PooledEventArgs.h"

namespace game {

// Base of the records of inner events. Records come from the engine's reference pool through
// each record's Create and go back to it once every handler has run: handlers copy what they
// need and never keep the record.
class ComponentInnerEventArgs : public engine::Reference {
public:
    virtual int Id() const = 0;
};

// An inner event record of one kind.
template <class T, int IdValue>
using ComponentInnerEventArgsOf = PooledEventArgs<ComponentInnerEventArgs, T, IdValue>;

}  // namespace game
