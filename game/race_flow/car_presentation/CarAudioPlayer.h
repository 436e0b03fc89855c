/*
 * Declares a component that holds three borrowed audio sources and a finish-line subscription
 * between attach and detach.
 */
#pragma once

#include "engine/events/Subscription.h"
#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace engine {
class AudioPlayer;

}  // namespace engine

namespace game {

class OnCarReachFinishLineEventArgs;
class ComponentInnerEventArgs;

// The player's car sounds: the engine loop, the skid while braking, the wind while airborne, and
// one-shots for crashes, boosters and landings.
class CarAudioPlayer final : public EntityComponentBase {
public:
    int ID() const override { return EntityComponentID::CarAudioPlayer; }
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    // This getter and the next two return null before attach, after detach, or when no source
    // could be obtained.
    engine::AudioPlayer* EngineSource() const { return engineSource; }
    engine::AudioPlayer* BrakeSource() const { return brakeSource; }
    engine::AudioPlayer* MidAirSource() const { return midAirSource; }

private:
    void OnCarReachFinishLine(const OnCarReachFinishLineEventArgs& args);
    void OnCollide(EntityComponentBase* sender, const ComponentInnerEventArgs& e);
    void OnDetectedBooster(EntityComponentBase* sender, const ComponentInnerEventArgs& e);
    void OnJumpLanding(EntityComponentBase* sender, const ComponentInnerEventArgs& e);
    // Needs nothing but the source, and ignores one that is null or has no clip.
    static void Play(engine::AudioPlayer* source, bool play);

    // On loan from the sound system: detach gives the sources back, and this class does not delete
    // them.
    engine::AudioPlayer* engineSource = nullptr;
    engine::AudioPlayer* brakeSource = nullptr;
    engine::AudioPlayer* midAirSource = nullptr;
    // Covers the bus event only; the inner events are subscribed on the entity and need explicit
    // calls to undo.
    engine::Subscription finishLine;
};

}  // namespace game
