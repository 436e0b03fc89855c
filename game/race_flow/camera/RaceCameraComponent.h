#pragma once

#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/runtime/components/EntityComponentID.h"
#include "game/runtime/components/SpecificEntityComponentBase.h"

namespace game {

// A component of the race camera entity.
using RaceCameraComponent = SpecificEntityComponentBase<RaceCameraEntity>;

}  // namespace game
