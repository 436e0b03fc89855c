/*
 * Moves a car's model node through a two-phase arc frame by frame, then leaves the levelling to a
 * tween. Attaching caches the node and settings and starts the Up phase; the update switches to
 * Down after half the air time and calls Land after the second half. Land enters FinalShake, which
 * stops the per-frame motion so that only the tween turns the node, and the component then removes
 * itself.
 */
#include "game/race/car/CarRampBoosterJump.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/data/settings/CarSetting.h"
#include "game/race/car/CarInnerEvents.h"
#include "game/race/road/RaceMath.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game {
namespace {
float EaseOutQuad(float a, float b, float t) { return a + (b - a) * t * (2 - t); }
}  // namespace

void CarRampBoosterJump::OnComponentAttach() {
    CarComponent::OnComponentAttach();
    CarEntity* car = Car();
    if (!car) throw GameLogicException("CarRampBoosterJump只支持附加到CarEntity上");
    xRotateTransform = car->XRotateRoot();
    carSetting = car->GetCarSetting();
    currentPhase = JumpPhase::Up;
    moveTimer = 0;
}

void CarRampBoosterJump::OnComponentDetach() {
    // A car hidden or stripped mid-landing: the settle must not go on turning a pooled model,
    // nor end by removing a component that is gone.
    landingTween.Kill();
    CarComponent::OnComponentDetach();
}

void CarRampBoosterJump::Land() {
    xRotateTransform->SetLocalPosition(glm::vec3(0));
    currentPhase = JumpPhase::FinalShake;
    engine::Node* node = xRotateTransform;
    // The tween blends from this fixed start, not from the node's current rotation, which it
    // changes itself on each step.
    const glm::quat start = node->LocalRotation();
    auto* tweens = engine::Engine::Current().Get<engine::TweenManager>();
    if (tweens) {
        auto progress = std::make_shared<float>(0.0f);
        landingTween = tweens->To(
            [progress] { return *progress; },
            [progress, node, start](float t) {
                *progress = t;
                node->SetLocalRotation(glm::normalize(glm::slerp(start, glm::quat(1, 0, 0, 0), t)));
            },
            1.0f, 0.5f);
        landingTween.SetEase(carSetting->carLandShakeAnimationCurve).SetTarget(node).OnComplete([this] {
            RemoveSelf();
        });
    }
    if (ownerEntity) ownerEntity->FireComponentInnerEvent(this, OnJumpLandingInnerEventArgs::Create());
    // With no tween there is no completion callback, so the component must go here, after the
    // event that names it as sender.
    if (!tweens) RemoveSelf();
}

void CarRampBoosterJump::OnEntityUpdate(float dt, float) {
    if (currentPhase == JumpPhase::FinalShake || !xRotateTransform || !carSetting) return;
    const float half = carSetting->rampBoosterCarJumpInAirTime / 2;
    const float height = carSetting->rampBoosterCarJumpHeight;
    const float pitch = carSetting->rampBoosterJumpMaxPitchAngle;
    moveTimer += dt;
    if (moveTimer >= half) {
        if (currentPhase == JumpPhase::Up) {
            currentPhase = JumpPhase::Down;
            // Time past the half is dropped, so the fall starts at c = 0: full height, level
            // pitch.
            moveTimer = 0;
        } else {
            Land();
            return;
        }
    }
    const float c = half > 0 ? std::clamp(moveTimer / half, 0.0f, 1.0f) : 1.0f;
    float wanted;
    if (currentPhase == JumpPhase::Up) {
        xRotateTransform->SetLocalPosition({0, EaseOutQuad(0, height, c), 0});
        wanted = EaseOutQuad(-pitch, 0, c);
    } else {
        // Running the curve backwards mirrors the rise: with height 2, c = 0.5 gives 2 * 0.5 * 1.5
        // = 1.5 and c = 1 gives 0. The pitch grows from 0 to its maximum at touchdown.
        xRotateTransform->SetLocalPosition({0, EaseOutQuad(0, height, 1 - c), 0});
        wanted = EaseOutQuad(pitch, 0, 1 - c);
    }
    // Blending hides the jump in the wanted pitch at take-off, which begins near -pitch; at dt =
    // 1/60 the factor is 0.5.
    xRotateTransform->SetLocalRotation(
        RaceMath::Slerp(xRotateTransform->LocalRotation(), RaceMath::PitchRotation(wanted), dt * 30));
}

}  // namespace game
