#pragma once

#include "engine/events/GameEventArgs.h"

namespace game {

// The record as T when it is one (matching id and class), else null: handlers ignore records of
// any other kind.
template <class T>
const T* EventArgsAs(const engine::GameEventArgs& e) {
    if (e.Id() != T::EventId) return nullptr;
    return dynamic_cast<const T*>(&e);
}

}  // namespace game
