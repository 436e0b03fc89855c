/*
 * Plays a positional shake on the camera's shake root for each car-collide event, from attach,
 * which opens the subscription, to detach, which closes it and kills the tween.
 */
#include "game/race_flow/camera/CameraCollideShake.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTween.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"

namespace game {

void CameraCollideShake::OnComponentAttach() {
    RaceCameraComponent::OnComponentAttach();
    subscription = engine::Engine::Current().Events().Listen(this, &CameraCollideShake::OnCarCollide);
}

void CameraCollideShake::OnComponentDetach() {
    subscription.Reset();
    shake.Kill();
    RaceCameraComponent::OnComponentDetach();
}

void CameraCollideShake::OnCarCollide(const OnCarCollideEventArgs&) {
    RaceCameraEntity* camera = SpecificEntity();
    if (!camera) return;
    const MatchCameraSetting& s = camera->MatchCameraSetting();
    shake.Kill();
    // A killed shake can stop anywhere in its swing, so the root goes back to zero; otherwise the
    // next shake would start from the leftover offset.
    camera->CameraShakeRoot()->SetLocalPosition(glm::vec3(0.0f));
    shake = engine::NodeTween::ShakeLocalPosition(*camera->CameraShakeRoot(), s.collideShakeDuration,
                                                  glm::vec3(s.collideShakeStrength), s.collideShakeVibrato,
                                                  s.collideShakeRandomness, true);
}

}  // namespace game
