#pragma once

#include "game/runtime/components/EntityComponentPriority.h"

namespace game {

class EntityLogic;

// A small piece of one entity's behaviour, at most one per kind (ID) on an entity. The entity
// keeps it from AddComponent until the late pass after its removal (or until the entity hides).
class EntityComponentBase {
public:
    EntityComponentBase() = default;
    EntityComponentBase(const EntityComponentBase&) = delete;
    EntityComponentBase& operator=(const EntityComponentBase&) = delete;
    virtual ~EntityComponentBase() = default;

    virtual int ID() const = 0;  // one of EntityComponentID
    virtual int Priority() const { return EntityComponentPriority::Common; }
    // Overrides of attach and detach call the base first.
    virtual void OnComponentAttach() { available = true; }
    virtual void OnComponentDetach() { available = false; }
    virtual void OnEntityUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnEntityLateUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

    // True from attach to detach: updates skip, and lookups do not return, a component without it.
    bool Available() const { return available; }
    EntityLogic* OwnerEntity() const { return ownerEntity; }
    void SetEntityLogic(EntityLogic* entity) { ownerEntity = entity; }
    // Asks the owner to remove this component; throws std::logic_error without an owner.
    void RemoveSelf();

protected:
    EntityLogic* ownerEntity = nullptr;

private:
    bool available = false;
};

}  // namespace game
