#pragma once

#include <memory>

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

class EntityLogic;

// Present while the car drifts; counts the reasons (the start drift, the swing back). Flags come
// from a pool and go back there when the last reason ends.
class CarDriftingFlag final : public EntityComponentBase,
                              public std::enable_shared_from_this<CarDriftingFlag> {
public:
    int ID() const override { return EntityComponentID::CarDriftingFlag; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

    int ReferenceCount() const { return referenceCount; }

    // Sets (count up, adding a pooled flag at the first reason) or clears (count down, removing
    // the flag at zero) the marker on an entity.
    static void Set(EntityLogic* entity, bool isSet);
    static int PooledCount();

private:
    int referenceCount = 0;
};

}  // namespace game
