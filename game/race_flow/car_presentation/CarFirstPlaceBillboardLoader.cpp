/*
 * Loads a billboard entity asynchronously and hangs it on the car's first-place mount point. The
 * load can finish after the component has been detached, so the completion and the component share
 * a flag that tells whether the result is still wanted. Detaching clears the flag, cancels a
 * pending load and hides a billboard that has already arrived.
 */
#include "game/race_flow/car_presentation/CarFirstPlaceBillboardLoader.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Node.h"
#include "game/race/car/CarEntity.h"
#include "game/race_flow/car_presentation/FirstPlaceBillboardEntity.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {

void CarFirstPlaceBillboardLoader::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    auto* car = dynamic_cast<CarEntity*>(ownerEntity);
    if (!car) return;
    // A car without a mount point is a setup error: it throws with the node's name, before any
    // load has started that would need cancelling.
    if (!car->FirstPlaceMountPoint()) {
        std::string message = car->CachedTransform() ? car->CachedTransform()->Name() : std::string();
        message += " 没有设置 第一名billboard挂点";
        throw GameLogicException(message);
    }
    // Each attach makes a new flag, so a late load from an earlier attach sees its own cleared
    // flag and is not mistaken for the current one.
    attached = std::make_shared<bool>(true);
    std::shared_ptr<bool> stillAttached = attached;
    loadingBillboardId = EntityUtility::ShowEntity("FirstPlaceBillboard", EntityGroupName::NameBillboard,
                                                   [this, car, stillAttached](EntityLogic* shown) {
                                                       if (!shown) return;
                                                       auto* marker =
                                                           dynamic_cast<FirstPlaceBillboardEntity*>(shown);
                                                       // The flag is tested before the captured this or car
                                                       // is used, as either may be gone after a detach. An
                                                       // unwanted or wrongly typed entity is hidden, or it
                                                       // would stay on show with no owner.
                                                       if (!*stillAttached || !marker) {
                                                           EntityUtility::HideEntity(shown);
                                                           return;
                                                       }
                                                       loadingBillboardId = 0;
                                                       loadedBillboardEntity = marker;
                                                       engine::Node* node = marker->CachedTransform();
                                                       // The local pose is reset after parenting, so the
                                                       // billboard sits exactly on the mount point with no
                                                       // offset, turn or scaling of its own.
                                                       node->SetParent(car->FirstPlaceMountPoint());
                                                       node->SetLocalPosition(glm::vec3(0.0f));
                                                       node->SetLocalRotation(glm::quat(1, 0, 0, 0));
                                                       node->SetLocalScale(glm::vec3(1.0f));
                                                   });
}

void CarFirstPlaceBillboardLoader::OnComponentDetach() {
    // Cleared first, so a completion that still comes through despite the cancel hides its entity.
    if (attached) *attached = false;
    if (loadingBillboardId) EntityUtility::TryStopEntityLoading(loadingBillboardId);
    loadingBillboardId = 0;
    if (loadedBillboardEntity) EntityUtility::HideEntity(loadedBillboardEntity);
    loadedBillboardEntity = nullptr;
    EntityComponentBase::OnComponentDetach();
}

}  // namespace game
