/*
 * Films a crash up close by keeping the camera behind a point midway between the two cars. Attach
 * evicts the other movements and stores that point in the player car's local space; each late
 * update turns it back to world space, then places and aims the camera. When the focus time is up,
 * the component removes itself and adds the movement that returns to the chase.
 */
#include "game/race_flow/camera/CameraMovementInCarCollide.h"

#include <glm/geometric.hpp>

#include "engine/scene/Node.h"
#include "game/race/car/CarEntity.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadDetector.h"
#include "game/race_flow/camera/CameraBackToNormalMovement.h"
#include "game/race_flow/camera/RaceCameraMath.h"

namespace game {

void CameraMovementInCarCollide::OnComponentAttach() {
    RaceCameraComponent::OnComponentAttach();
    RaceCameraEntity* camera = SpecificEntity();
    // The close-up takes the camera from whichever movement has it, the opening sweep included:
    // two movements at once both hand over to the chase when they end.
    camera->RemoveComponent(EntityComponentID::CameraMovementInRaceBegin);
    camera->RemoveComponent(EntityComponentID::CameraMovementInRace);
    camera->RemoveComponent(EntityComponentID::CameraBackToNormalMovement);
    if (localPlayerCar && aiCar) {
        const glm::vec3 mid =
            (localPlayerCar->CachedTransform()->Position() + aiCar->CachedTransform()->Position()) * 0.5f;
        // Kept in local space so the point travels and turns with the player car; without a second
        // car the offset stays zero.
        collidePointOffsetToLocalPlayer = localPlayerCar->CachedTransform()->InverseTransformPoint(mid);
    }
}

void CameraMovementInCarCollide::RefreshTarget(CarEntity* newLocalPlayerCar, CarEntity* newAiCar) {
    localPlayerCar = newLocalPlayerCar;
    aiCar = newAiCar;
    movementTimer = 0;
}

void CameraMovementInCarCollide::OnEntityLateUpdate(float, float realElapseSeconds) {
    RaceCameraEntity* camera = SpecificEntity();
    if (!localPlayerCar || !localPlayerCar->Available()) return;
    const MatchCameraSetting& s = camera->MatchCameraSetting();
    movementTimer += realElapseSeconds;
    engine::Node& car = *localPlayerCar->CachedTransform();
    const glm::vec3 c = car.TransformPoint(collidePointOffsetToLocalPlayer);
    glm::vec3 d = c - car.Position();
    // With the cars at z 0 and 4, the point is z 2 and d is +z, so a focus distance of 6 puts the
    // camera at z -4. A zero offset has no direction to normalize, so the car's forward stands in.
    d = glm::length(d) > 1e-4f ? glm::normalize(d) : car.Forward();
    glm::vec3 position = c - d * s.specialCarCollideCameraFocusDistance;
    glm::vec3 up(0, 1, 0);
    if (RoadDetector* detector = RaceCameraMath::DetectorOf(*localPlayerCar)) {
        up = detector->CurrentRoadUp();
        position += up * s.specialCarCollideCameraFocusHeightOffset;
    }
    camera->CachedTransform()->SetPosition(position);
    const glm::vec3 look = c - position;
    if (glm::length(look) > 1e-4f) camera->CameraRoot()->SetRotation(RaceMath::LookRotation(look, up));
    if (movementTimer >= s.specialCarCollideFocusDuration) {
        // Both values are read out first, since no field of this component is used after
        // RemoveSelf.
        CarEntity* target = localPlayerCar;
        const float back = s.specialCarCollideCameraFocusResetToNormalTime;
        RemoveSelf();
        camera->AddComponent<CameraBackToNormalMovement>(target, back);
    }
}

}  // namespace game
