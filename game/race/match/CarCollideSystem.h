#pragma once

#include <memory>

#include "engine/events/Subscription.h"
#include "engine/tween/TweenHandle.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class OnCarCollideEventArgs;

// Counts the race's collision combo and slows the game's time for a moment after each hit
// (longer and deeper for a complete destruction), in real time.
class CarCollideSystem final : public SystemBase {
public:
    static CarCollideSystem* Get();
    int ID() const override { return SystemID::CarCollideSystem; }
    void OnAdd() override;
    void OnRemove() override;

    int Combo() const { return combo; }

private:
    void OnCarCollide(const OnCarCollideEventArgs&);
    void StartTimeScaleSequence(float minScale, float down, float hold, float up);
    void StopTimeScaleSequence();

    int combo = 0;
    int sequenceRoutine = 0;
    // The running animation of the sequence, shared with its routine.
    std::shared_ptr<engine::TweenHandle> timeScaleTween;
    engine::Subscription subscription;
};

}  // namespace game
