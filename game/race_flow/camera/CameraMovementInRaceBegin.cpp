/*
 * Blends the camera from an opening pose to the chase pose over a set time, then removes itself
 * and asks the camera to chase the car. Both poses are rebuilt each update from the car's position
 * and the road's directions, so the sweep moves along with the car. Position and field of view
 * follow their own easing curves, while the look blend is linear.
 */
#include "game/race_flow/camera/CameraMovementInRaceBegin.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/EasingFunction.h"
#include "game/race/car/CarEntity.h"
#include "game/race/road/RoadDetector.h"
#include "game/race_flow/camera/CameraMovementInRace.h"
#include "game/race_flow/camera/RaceCameraMath.h"

namespace game {

void CameraMovementInRaceBegin::OnEntityUpdate(float elapseSeconds, float) {
    RaceCameraEntity* camera = SpecificEntity();
    auto* detector = camera->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
    if (!targetEntity || !targetEntity->Available() || !detector) return;
    const MatchCameraSetting& s = camera->MatchCameraSetting();
    movementTimer += elapseSeconds;
    // A zero or negative duration gives 1 at once, so the sweep ends on its first update; 1.5 s of
    // 3 s gives 0.5.
    const float t = s.beginCameraMovementDuration > 0 ? movementTimer / s.beginCameraMovementDuration : 1.0f;
    const float tc = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 f = detector->CurrentRoadForward();
    const glm::vec3 u = detector->CurrentRoadUp();
    const glm::vec3 p = targetEntity->CachedTransform()->Position();
    const glm::vec3 start = p - f * s.beginDistanceToTarget + u * s.beginHeightToRoadSurface;
    const glm::vec3 end = p - f * s.minDistanceToTarget + u * s.heightToRoadSurface;
    // Clamped so that an ease that overshoots can't carry the camera past either pose.
    const float k = std::clamp(
        engine::EasingFunction::GetEasingFunction(s.beginPositionMovementEase)(0, 1, t), 0.0f, 1.0f);
    const glm::vec3 position = glm::mix(start, end, k);
    camera->CachedTransform()->SetPosition(position);
    const float look = glm::mix(s.beginLookToTargetPercent, s.lookToTargetPercent, tc);
    camera->CameraRoot()->SetRotation(RaceCameraMath::ChaseRotation(f, u, position, p, look));
    camera->Camera()->fieldOfView =
        engine::EasingFunction::GetEasingFunction(s.beginFovEase)(s.beginFov, s.minFOV, t);
    if (t >= 1) {
        CarEntity* target = targetEntity;
        RaceCameraEntity* owner = camera;
        RemoveSelf();
        owner->ChaseAgain(target);
    }
}

}  // namespace game
