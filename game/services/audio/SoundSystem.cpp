/*
 * Moves audio players between a free list and a playing list. Play takes a free player, or
 * attaches a new one to the holder node, and files it as playing. StopPlay halts or fades it but
 * leaves it there; OnUpdate later returns stopped players to the free list. A borrowed player sits
 * in neither list until it is released. Volume fades are tweens targeted at the player, which is
 * how they are cancelled.
 */
#include "game/services/audio/SoundSystem.h"

#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Node.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/TweenManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/SettingEvents.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

bool SoundSystem::AudioSourceEntity::IsPlaying() const { return audioSource && audioSource->IsPlaying(); }

// Null once the player has stopped, so a finished entry that OnUpdate has not yet collected does
// not block its clip in Play.
const engine::AudioClip* SoundSystem::AudioSourceEntity::PlayingAudioClip() const {
    return IsPlaying() ? audioSource->Clip().get() : nullptr;
}

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem() {
    // The fades capture raw player pointers, so they must end before the holder is destroyed,
    // which happens after this body.
    if (auto* tweens = engine::TweenManager::Find())
        for (const auto& entity : playingAudioSourceEntities) tweens->KillByTarget(entity.audioSource);
}

SoundSystem* SoundSystem::Get() { return SystemEntry::Get<SoundSystem>(SystemID::SoundSystem); }

void SoundSystem::OnAdd() {
    holder = std::make_unique<engine::Node>("Audio Source - 0");
    subscription = engine::Engine::Current().Events().Listen(this, &SoundSystem::OnSoundStatusChanged);
}

void SoundSystem::OnRemove() {
    subscription.Reset();
    SystemBase::OnRemove();
}

void SoundSystem::ResetPlayer(engine::AudioPlayer& player) {
    player.Stop();
    player.SetClip(nullptr);
    player.SetLoop(false);
    player.SetVolume(1);
}

// The returned entry is in neither list, so the caller must file it or hand it out. A recycled
// entry still carries its last sound's id, which Play overwrites.
SoundSystem::AudioSourceEntity SoundSystem::TakeIdle() {
    if (!freeAudioSourceEntities.empty()) {
        AudioSourceEntity entity = freeAudioSourceEntities.back();
        freeAudioSourceEntities.pop_back();
        return entity;
    }
    auto& player = holder->Attach<engine::AudioPlayer>();
    ResetPlayer(player);
    ++spawnedAudioSourceCount;
    holder->SetName("Audio Source - " + std::to_string(spawnedAudioSourceCount));
    return {&player, -1};
}

void SoundSystem::Play(const SoundProperty* p) {
    if (!p || !p->clip || !holder) return;
    // Loops still start with the switch off: the master volume silences them, and they are
    // heard again the moment the switch comes back on.
    const auto* data = GameDataSystem::Get();
    if (data && !data->SoundEnable() && !p->isLoop) return;
    // Compares clips, not ids: a sound from another property with the same clip also blocks this
    // one, and one still fading out counts as playing.
    if (!p->canDuplicate)
        for (const auto& busy : playingAudioSourceEntities)
            if (busy.PlayingAudioClip() == p->clip.get()) return;

    AudioSourceEntity entity = TakeIdle();
    entity.soundPropertyId = p->index;
    engine::AudioPlayer& player = *entity.audioSource;
    player.SetLoop(p->isLoop);
    player.SetClip(p->clip);
    auto* tweens = engine::TweenManager::Find();
    if (p->fadeInTime > 0 && tweens) {
        player.SetVolume(0);
        player.Play();
        tweens->KillByTarget(&player);
        engine::AudioPlayer* target = &player;
        tweens
            ->To([target] { return target->Volume(); }, [target](float v) { target->SetVolume(v); },
                 p->volume, 1.0f)
            .SetEase(engine::EasingFunction::Ease::Linear)
            .SetTarget(target)
            .SetIgnoreTimeScale();
    } else {
        player.SetVolume(p->volume);
        player.Play();
    }
    playingAudioSourceEntities.push_back(entity);
}

void SoundSystem::StopPlay(const SoundProperty* p) {
    if (!p) return;
    auto* tweens = engine::TweenManager::Find();
    // Duplicates can share an id, so the loop goes on after a match.
    for (auto& entity : playingAudioSourceEntities) {
        if (entity.soundPropertyId != p->index) continue;
        engine::AudioPlayer* target = entity.audioSource;
        if (p->fadeOutTime <= 0 || !tweens) {
            if (tweens) tweens->KillByTarget(target);
            target->Stop();
            continue;
        }
        // Ends a fade-in still running, or two tweens would write the volume at once.
        tweens->KillByTarget(target);
        tweens
            ->To([target] { return target->Volume(); }, [target](float v) { target->SetVolume(v); }, 0.0f,
                 p->fadeOutTime)
            .SetEase(engine::EasingFunction::Ease::Linear)
            .SetTarget(target)
            .SetIgnoreTimeScale()
            .OnComplete([target] { target->Stop(); });
    }
}

void SoundSystem::OnUpdate(float) {
    // Runs backwards so an erase only shifts entries already checked: with three entries, erasing
    // 1 moves the old 2 into its place. The entry is copied to the free list before the erase,
    // which would leave the reference on other data.
    for (size_t i = playingAudioSourceEntities.size(); i-- > 0;) {
        AudioSourceEntity& entity = playingAudioSourceEntities[i];
        if (entity.audioSource->IsPlaying()) continue;
        entity.audioSource->SetClip(nullptr);
        freeAudioSourceEntities.push_back(entity);
        playingAudioSourceEntities.erase(playingAudioSourceEntities.begin() + static_cast<long>(i));
    }
}

// The player is not listed as playing, so OnUpdate will not reclaim it and StopPlay cannot reach
// it; the caller must hand it back.
engine::AudioPlayer* SoundSystem::ObtainAudioSource() {
    const auto* data = GameDataSystem::Get();
    if ((data && !data->SoundEnable()) || !holder) return nullptr;
    return TakeIdle().audioSource;
}

// Call once per borrowed player: a second release would list it twice and let two users share it.
void SoundSystem::ReleaseObtainedAudioSource(engine::AudioPlayer* audioSource) {
    if (!audioSource) return;
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(audioSource);
    ResetPlayer(*audioSource);
    freeAudioSourceEntities.push_back({audioSource, -1});
}

void SoundSystem::Mute(bool isMute) {
    if (auto* audio = engine::AudioModule::Current()) audio->SetMasterVolume(isMute ? 0.0f : 1.0f);
}

void SoundSystem::OnSoundStatusChanged(const OnSoundStatusChangedEventArgs& args) { Mute(!args.isEnable); }

}  // namespace game
