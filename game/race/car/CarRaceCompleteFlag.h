#pragma once

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

// The car has crossed the finish line.
class CarRaceCompleteFlag final : public EntityComponentBase {
public:
    int ID() const override { return EntityComponentID::CarRaceCompleteFlag; }
};

}  // namespace game
