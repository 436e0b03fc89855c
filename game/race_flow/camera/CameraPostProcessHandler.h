/*
 * Declares the component that starts, replaces and stops the combo blur in answer to events.
 */
#pragma once

#include <vector>

#include "engine/events/Subscription.h"
#include "engine/tween/TweenSequence.h"
#include "game/race_flow/camera/RaceCameraComponent.h"

namespace game {

class OnGraphicQualityChangedEventArgs;
class OnCollideComboUpdatedEventArgs;

// The radial blur over the race picture at special combos, on high graphic quality only.
class CameraPostProcessHandler final : public RaceCameraComponent {
public:
    int ID() const override { return EntityComponentID::CameraPostProcessHandler; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;

    float RadialBlurWidth() const { return radialBlurWidth; }
    bool IsBlurring() const { return radialBlurSequence.IsActive(); }

private:
    void OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& args);
    void OnGraphicQualityChanged(const OnGraphicQualityChangedEventArgs& args);
    void StopBlur();

    engine::TweenSequence radialBlurSequence;
    // Peak of the blur, read at attach; the fade-in climbs to it and the fade-out leaves from it.
    float radialBlurWidth = 0;
    // Clearing this drops both listeners, which detach does before it stops the blur.
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
