#pragma once

#include "engine/core/ReferencePool.h"

namespace engine {

// Argument record of a game-wide event. Records come from the reference pool and go back to it
// after every handler has run, so handlers copy what they need.
class GameEventArgs : public Reference {
public:
    virtual int Id() const = 0;
};

}  // namespace engine
