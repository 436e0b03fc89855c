/*
 * Keeps the link between the voice handles given to callers and the backend's channels. A started
 * sound gets a new handle, recorded in both directions: voices maps handle to channel, and
 * channelVoice maps channel to its current handle. Channels are reused but handles are not, so a
 * stale handle finds nothing and is ignored. Update must run each frame to advance the backend and
 * drop voices that have ended.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>

#include "engine/audio/AudioPrefabComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/AssetFiles.h"

namespace engine {

// A null backend is replaced by the silent one, so the other methods use the pointer without
// checking it.
AudioModule::AudioModule(std::unique_ptr<AudioBackend> b, std::string assetRoot)
    : backend(b ? std::move(b) : std::make_unique<NullAudioBackend>()), root(std::move(assetRoot)) {
    RegisterAudioPrefabComponents();
}

AudioModule::~AudioModule() { Shutdown(); }

std::unique_ptr<AudioBackend> AudioModule::OpenBackend(bool sound) {
    std::unique_ptr<AudioBackend> backend;
    if (sound) {
        std::string error;
        backend = MixerAudioBackend::Open(error);
        if (!backend) Log::Info("no sound device (" + error + "); playing silent");
    }
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    return backend;
}

AudioModule* AudioModule::Current() {
    return Engine::Exists() ? Engine::Current().Get<AudioModule>() : nullptr;
}

std::shared_ptr<AudioClip> AudioModule::LoadClip(const std::string& path) {
    // A hit may be a null entry left by an earlier failure, so a broken sound is not tried again
    // until UnloadClip removes its entry.
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    // Sound names come from data: they go through the same check as every other asset.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AssetFiles::Read(root, path, AssetType::Sound, bytes, error)) {
        Log::Warning("sound " + path + " cannot be opened: " + error);
        clips[path] = nullptr;  // reported once, not at every play
        return nullptr;
    }
    auto clip = CreateClip(path, bytes);
    clips[path] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioModule::CreateClip(const std::string& name,
                                                   const std::vector<uint8_t>& bytes) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    std::string error;
    if (!backend->Decode(bytes, *clip, error)) {
        Log::Warning("sound " + name + " cannot be decoded: " + error);
        return nullptr;
    }
    return clip;
}

void AudioModule::SetMasterVolume(float volume) {
    master = std::clamp(volume, 0.0f, 1.0f);
    // Voices store their own volume without the master, so no precision is lost on the way: a
    // voice at 0.5 under a master of 0.8 plays at 0.4 and returns to 0.5 when the master goes back
    // to 1.
    for (auto& [id, v] : voices) backend->SetVolume(v.channel, v.volume * master);
}

// Returns 0 when nothing started, either for a null clip or when the backend has no channel. Real
// handles start at 1.
int AudioModule::StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!clip) return 0;
    volume = std::clamp(volume, 0.0f, 1.0f);
    const int channel = backend->Play(*clip, loop, volume * master);
    if (channel < 0) return 0;
    // The channel's earlier voice, if any, has ended.
    if (auto it = channelVoice.find(channel); it != channelVoice.end()) voices.erase(it->second);
    const int id = nextVoice++;
    voices[id] = {channel, volume, clip};
    channelVoice[channel] = id;
    return id;
}

void AudioModule::StopVoice(int voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    backend->Stop(it->second.channel);
    channelVoice.erase(it->second.channel);
    voices.erase(it);
}

void AudioModule::SetVoiceVolume(int voice, float volume) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    backend->SetVolume(it->second.channel, it->second.volume * master);
}

bool AudioModule::IsVoicePlaying(int voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && backend->IsPlaying(it->second.channel);
}

int AudioModule::PlayingVoiceCount() const {
    return static_cast<int>(std::count_if(
        voices.begin(), voices.end(), [&](const auto& v) { return backend->IsPlaying(v.second.channel); }));
}

void AudioModule::Update(const Time& time) {
    // Sounds run on unscaled time, so slowing or pausing the game clock does not stretch them.
    backend->Update(time.UnscaledDeltaTime());
    for (auto it = voices.begin(); it != voices.end();) {
        if (!backend->IsPlaying(it->second.channel)) {
            // This has to come before the voice is erased, since it reads the channel through the
            // iterator.
            channelVoice.erase(it->second.channel);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

// Runs from the engine and again from the destructor; the second call finds no voices and does
// nothing. Cached clips are kept.
void AudioModule::Shutdown() {
    for (auto& [id, v] : voices) backend->Stop(v.channel);
    voices.clear();
    channelVoice.clear();
}

}  // namespace engine
