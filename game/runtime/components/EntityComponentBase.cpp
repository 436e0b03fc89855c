/*
 * Hands the component to its owner for removal; detaching clears the owner, so a later call
 * throws.
 */
#include "game/runtime/components/EntityComponentBase.h"

#include <stdexcept>

#include "game/runtime/components/EntityLogic.h"

namespace game {

void EntityComponentBase::RemoveSelf() {
    if (!ownerEntity) throw std::logic_error("RemoveSelf on a component without an owner");
    ownerEntity->RemoveComponent(this);
}

}  // namespace game
