/*
 * Gives one car its looping sounds and one-shot effects. Attach borrows three looping sources from
 * the sound system, starts the engine's, and subscribes to the finish-line event and to three
 * inner events of the owning entity. The update turns the brake and mid-air loops on or off from
 * the car's components, while the event handlers play one-shots or stop the engine. Detach hands
 * the sources back and undoes the subscriptions.
 */
#include "game/race_flow/car_presentation/CarAudioPlayer.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race_flow/car_presentation/CarFxHandler.h"
#include "game/runtime/components/EntityComponentInnerEventId.h"
#include "game/runtime/components/EntityLogic.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/services/audio/SoundProperty.h"
#include "game/services/audio/SoundResourceSet.h"
#include "game/services/audio/SoundSystem.h"
#include "game/services/audio/SoundUtility.h"

namespace game {
namespace {

// Returns null when there is no sound system or it gives no source; Play, Release and the finish
// handler each check for that.
engine::AudioPlayer* Obtain(int soundId, bool playNow) {
    SoundSystem* sounds = SoundSystem::Get();
    engine::AudioPlayer* source = sounds ? sounds->ObtainAudioSource() : nullptr;
    if (!source) return nullptr;
    const SoundResourceSet* set = SoundUtility::MatchSoundResourceSet();
    if (const SoundProperty* sound = set ? set->GetAudio(soundId) : nullptr) {
        source->SetClip(sound->clip);
        source->SetVolume(sound->volume);
    }
    source->SetLoop(true);
    // A source without a clip is still returned, but stays silent, as Play skips it too.
    if (playNow && source->Clip()) source->Play();
    return source;
}

// Takes the pointer by reference so that it ends up null in every case, which makes a second
// release do nothing.
void Release(engine::AudioPlayer*& source) {
    if (source)
        if (SoundSystem* sounds = SoundSystem::Get()) {
            source->Stop();
            sounds->ReleaseObtainedAudioSource(source);
        }
    source = nullptr;
}

}  // namespace

void CarAudioPlayer::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    engineSource = Obtain(7, true);
    brakeSource = Obtain(2, false);
    midAirSource = Obtain(8, false);
    finishLine = engine::Engine::Current().Events().Listen(this, &CarAudioPlayer::OnCarReachFinishLine);
    ownerEntity->SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, this,
                                              &CarAudioPlayer::OnCollide);
    ownerEntity->SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnDetectedBooster, this,
                                              &CarAudioPlayer::OnDetectedBooster);
    ownerEntity->SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnJumpLanding, this,
                                              &CarAudioPlayer::OnJumpLanding);
}

void CarAudioPlayer::OnComponentDetach() {
    Release(engineSource);
    Release(brakeSource);
    Release(midAirSource);
    finishLine.Reset();
    // Each call mirrors one in attach, so a new inner event needs a line in both places.
    if (ownerEntity) {
        ownerEntity->UnSubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, this,
                                                    &CarAudioPlayer::OnCollide);
        ownerEntity->UnSubscribeComponentInnerEvent(EntityComponentInnerEventId::OnDetectedBooster, this,
                                                    &CarAudioPlayer::OnDetectedBooster);
        ownerEntity->UnSubscribeComponentInnerEvent(EntityComponentInnerEventId::OnJumpLanding, this,
                                                    &CarAudioPlayer::OnJumpLanding);
    }
    EntityComponentBase::OnComponentDetach();
}

// Called on each update, so it acts only on a change: a loop that is already playing is not
// started again.
void CarAudioPlayer::Play(engine::AudioPlayer* source, bool play) {
    if (!source || !source->Clip()) return;
    if (play && !source->IsPlaying()) source->Play();
    if (!play && source->IsPlaying()) source->Stop();
}

void CarAudioPlayer::OnEntityUpdate(float, float) {
    const auto* fx = ownerEntity->GetComponent<CarFxHandler>(EntityComponentID::CarFxHandler);
    const auto* movement =
        ownerEntity->GetComponent<CarMovementProperty>(EntityComponentID::CarMovementProperty);
    // Without a movement property the brake effect alone decides; with one, a car at forward speed
    // 0 is silent even while the effect plays.
    const bool braking = fx && fx->IsPlayingBrakeEffect() && (!movement || movement->forwardSpeed > 0);
    Play(brakeSource, braking);
    Play(midAirSource, ownerEntity->ContainComponent(EntityComponentID::CarRampBoosterJump));
}

void CarAudioPlayer::OnCarReachFinishLine(const OnCarReachFinishLineEventArgs& args) {
    // The event comes over the shared bus, so another car's finish has to be filtered out. The
    // update does not touch the engine source, so nothing there starts it again.
    if (args.reachCar && static_cast<EntityLogic*>(args.reachCar) == ownerEntity && engineSource)
        engineSource->Stop();
}

void CarAudioPlayer::OnCollide(EntityComponentBase*, const ComponentInnerEventArgs&) {
    SoundUtility::PlayRandomCollideSound();
    SoundUtility::PlayMatchSound(0);
}

// Boosters share match sound 0 with crashes, which add a random collide sound to it.
void CarAudioPlayer::OnDetectedBooster(EntityComponentBase*, const ComponentInnerEventArgs&) {
    SoundUtility::PlayMatchSound(0);
}

void CarAudioPlayer::OnJumpLanding(EntityComponentBase*, const ComponentInnerEventArgs&) {
    SoundUtility::PlayMatchSound(1);
}

}  // namespace game
