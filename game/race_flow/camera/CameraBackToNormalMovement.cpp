/*
 * Glides the race camera from wherever it was back to its chase position behind the target car,
 * then hands over to the normal chase. Attaching records the starting pose relative to the car and
 * the starting field of view. Each update blends from that pose to a goal worked out from the
 * current road, and the last one removes this component.
 */
#include "game/race_flow/camera/CameraBackToNormalMovement.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/race/car/CarEntity.h"
#include "game/race/road/RaceMath.h"
#include "game/race/road/RoadDetector.h"
#include "game/race_flow/camera/CameraMovementInRace.h"
#include "game/race_flow/camera/RaceCameraMath.h"

namespace game {

void CameraBackToNormalMovement::OnComponentAttach() {
    RaceCameraComponent::OnComponentAttach();
    RaceCameraEntity* camera = SpecificEntity();
    cameraSetting = camera->MatchCameraSetting();
    startFov = camera->Camera()->fieldOfView;
    if (!targetEntity) return;
    const engine::Node& car = *targetEntity->CachedTransform();
    const engine::Node& root = *camera->CameraRoot();
    // Kept in the car's local space, so the starting pose travels and turns with the car during
    // the blend instead of staying behind in the world.
    startLocalPosition = car.InverseTransformPoint(root.Position());
    startLocalLookDirection = car.InverseTransformDirection(root.Forward());
    startLocalUpDirection = car.InverseTransformDirection(root.Up());
}

void CameraBackToNormalMovement::OnEntityUpdate(float elapseSeconds, float) {
    RaceCameraEntity* camera = SpecificEntity();
    // Time also runs on frames skipped below, so the blend resumes further along rather than where
    // it stopped.
    movementTimer += elapseSeconds;
    // A time of zero or less finishes on the first usable frame. With a time of 2 s, 0.5 s gives
    // 0.25, a quarter of the way.
    const float t = movementTime > 0 ? movementTimer / movementTime : 1.0f;
    auto* detector = camera->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
    if (!targetEntity || !targetEntity->Available() || !detector ||
        !targetEntity->ContainComponent(EntityComponentID::CarMovementProperty))
        return;
    // The camera's road, else the car's; with neither this frame is skipped like the other
    // movements do, instead of reading a road that is not there.
    const RoadDetector* road =
        detector->CurrentRoadEntity() ? detector : RaceCameraMath::DetectorOf(*targetEntity);
    if (!road || !road->CurrentRoadEntity()) return;
    const MatchCameraSetting& s = cameraSetting;
    const engine::Node& car = *targetEntity->CachedTransform();
    const glm::vec3 f = road->CurrentRoadForward();
    const glm::vec3 u = road->CurrentRoadUp();
    const glm::vec3 carPosition = car.Position();
    const glm::vec3 goal =
        carPosition - f * RaceCameraMath::TargetDistance(s, *targetEntity) + u * s.heightToRoadSurface;
    const float k = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 position = glm::mix(car.TransformPoint(startLocalPosition), goal, k);
    camera->CachedTransform()->SetPosition(position);
    // Aims from the blended position, not from the goal, so the view suits where the camera is on
    // this frame.
    const glm::quat goalRotation =
        RaceCameraMath::ChaseRotation(f, u, position, carPosition, s.lookToTargetPercent);
    const glm::quat startRotation = RaceMath::LookRotation(car.TransformDirection(startLocalLookDirection),
                                                           car.TransformDirection(startLocalUpDirection));
    camera->CameraRoot()->SetRotation(glm::slerp(startRotation, goalRotation, k));
    camera->Camera()->fieldOfView = glm::mix(startFov, RaceCameraMath::TargetFov(s, *targetEntity), t);
    if (t >= 1) {
        // The target is copied to a local first, so no member is read once RemoveSelf has run.
        CarEntity* target = targetEntity;
        RemoveSelf();
        camera->ChaseAgain(target);
    }
}

}  // namespace game
