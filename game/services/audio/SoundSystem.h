#pragma once

#include <memory>
#include <vector>

#include "engine/events/Subscription.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"
#include "game/services/audio/SoundProperty.h"

namespace engine {
class AudioPlayer;
class Node;

}  // namespace engine

namespace game {

class OnSoundStatusChangedEventArgs;

// Plays sounds on a pool of audio players that grows on demand, lends players to the car loops,
// and follows the player's sound switch through the master volume.
class SoundSystem final : public SystemBase {
public:
    struct AudioSourceEntity {
        engine::AudioPlayer* audioSource = nullptr;
        int soundPropertyId = -1;  // -1 for a borrowed player
        bool IsPlaying() const;
        const engine::AudioClip* PlayingAudioClip() const;
    };

    SoundSystem();
    ~SoundSystem() override;

    static SoundSystem* Get();  // null when the system is not in the registry

    int ID() const override { return SystemID::SoundSystem; }
    void OnAdd() override;
    void OnUpdate(float deltaTime) override;
    void OnRemove() override;

    void Play(const SoundProperty* soundProperty);
    void StopPlay(const SoundProperty* soundProperty);
    // An idle player for the caller's own use; null while the sound switch is off.
    engine::AudioPlayer* ObtainAudioSource();
    void ReleaseObtainedAudioSource(engine::AudioPlayer* audioSource);
    void Mute(bool isMute);

    int SpawnedAudioSourceCount() const { return spawnedAudioSourceCount; }
    int FreeCount() const { return static_cast<int>(freeAudioSourceEntities.size()); }
    int PlayingCount() const { return static_cast<int>(playingAudioSourceEntities.size()); }
    const engine::Node& Holder() const { return *holder; }

private:
    AudioSourceEntity TakeIdle();
    void OnSoundStatusChanged(const OnSoundStatusChangedEventArgs& args);
    static void ResetPlayer(engine::AudioPlayer& player);

    std::unique_ptr<engine::Node> holder;
    int spawnedAudioSourceCount = 0;
    std::vector<AudioSourceEntity> freeAudioSourceEntities;
    std::vector<AudioSourceEntity> playingAudioSourceEntities;
    engine::Subscription subscription;
};

}  // namespace game
