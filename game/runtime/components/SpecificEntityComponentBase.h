#pragma once

#include <typeinfo>

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityLogic.h"

namespace game {

// A component that only works on one entity class T and reaches its owner as a T.
template <class T>
class SpecificEntityComponentBase : public EntityComponentBase {
public:
    // The owner as a T, cached on first use; null while there is no owner. Throws std::bad_cast
    // when the owner is not a T.
    T* SpecificEntity() {
        if (!ownerEntity) return nullptr;
        if (!specificEntity) {
            specificEntity = dynamic_cast<T*>(ownerEntity);
            if (!specificEntity) throw std::bad_cast();
        }
        return specificEntity;
    }

    void OnComponentDetach() override {
        EntityComponentBase::OnComponentDetach();
        specificEntity = nullptr;
    }

protected:
    T* specificEntity = nullptr;
};

}  // namespace game
