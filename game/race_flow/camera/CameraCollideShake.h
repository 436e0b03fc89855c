/*
 * Declares the crash shake as a component that owns one event subscription and one tween handle.
 */
#pragma once

#include "engine/events/Subscription.h"
#include "engine/tween/TweenHandle.h"
#include "game/race_flow/camera/RaceCameraComponent.h"

namespace game {

class OnCarCollideEventArgs;

// Shakes the race camera whenever the player breaks a car.
class CameraCollideShake final : public RaceCameraComponent {
public:
    int ID() const override { return EntityComponentID::CameraCollideShake; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

    bool IsShaking() const { return shake.IsActive(); }

private:
    void OnCarCollide(const OnCarCollideEventArgs&);

    // Holds the latest shake only: a new crash kills the old tween before its own is stored here.
    engine::TweenHandle shake;
    engine::Subscription subscription;
};

}  // namespace game
