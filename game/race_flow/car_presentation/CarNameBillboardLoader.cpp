/*
 * Requests a name label when the component attaches, hangs it on the car once it arrives and hides
 * it on detach. The label is delivered through a callback, so a shared flag tells that callback
 * whether its attachment still stands.
 */
#include "game/race_flow/car_presentation/CarNameBillboardLoader.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "game/race/car/CarEntity.h"
#include "game/race_flow/car_presentation/NameBillboardEntity.h"
#include "game/race_flow/common/CarNameAndRegion.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntityUtility.h"

namespace game {

void CarNameBillboardLoader::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    auto* car = dynamic_cast<CarEntity*>(ownerEntity);
    if (!car) return;
    // A new flag for each attachment: a label requested before a detach still sees its own flag as
    // false, even if the component has attached again since.
    attached = std::make_shared<bool>(true);
    std::shared_ptr<bool> stillAttached = attached;
    EntityUtility::ShowEntity(
        "PlayerNameBillBoard", EntityGroupName::NameBillboard,
        [this, car, stillAttached](EntityLogic* shown) {
            if (!shown) return;
            auto* label = dynamic_cast<NameBillboardEntity*>(shown);
            // The flag is tested first because the component and the car may be gone after a
            // detach; neither is touched unless it is still true.
            if (!*stillAttached || !label || !car->NameMountPoint()) {
                EntityUtility::HideEntity(shown);
                return;
            }
            loadedBillboardEntity = label;
            engine::Node* node = label->CachedTransform();
            node->SetParent(car->NameMountPoint());
            node->SetLocalPosition(glm::vec3(0.0f));
            node->SetLocalRotation(glm::quat(1, 0, 0, 0));
            node->SetLocalScale(glm::vec3(1.0f));
            if (const auto* name = car->GetComponent<CarNameAndRegion>(EntityComponentID::CarNameAndRegion))
                label->SetNameAndRegion(name->Name(), name->Region());
            else
                label->SetRandomNameAndFlag();
        });
}

// Clears the flag before hiding, which covers both cases: a label already here is hidden now, one
// still loading is hidden by its callback.
void CarNameBillboardLoader::OnComponentDetach() {
    if (attached) *attached = false;
    if (loadedBillboardEntity) EntityUtility::HideEntity(loadedBillboardEntity);
    loadedBillboardEntity = nullptr;
    EntityComponentBase::OnComponentDetach();
}

}  // namespace game
