#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Module.h"

namespace engine {

class Engine;

// The sound of the run: loads clips from the asset root, starts and stops voices for the
// players, and holds the master volume that scales every voice.
class AudioModule final : public Module {
public:
    explicit AudioModule(std::unique_ptr<AudioBackend> backend, std::string assetRoot = {});
    ~AudioModule() override;

    // The mixer backend when `sound` is asked for and a device opens, else the null one (a
    // missing device is logged once, never an error).
    static std::unique_ptr<AudioBackend> OpenBackend(bool sound);
    static AudioModule* Current();  // the running engine's, or null

    bool IsSilent() const { return backend->IsNull(); }

    // A clip by asset path, cached; null (logged) when the file is missing or broken.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    // A clip from bytes already loaded (the resource manager's).
    std::shared_ptr<AudioClip> CreateClip(const std::string& name, const std::vector<uint8_t>& bytes);
    void UnloadClip(const std::string& path) { clips.erase(path); }

    float MasterVolume() const { return master; }
    void SetMasterVolume(float volume);

    // Voices: a handle per started sound, stale once the sound ended or was stopped.
    int StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
    void StopVoice(int voice);
    void SetVoiceVolume(int voice, float volume);
    bool IsVoicePlaying(int voice) const;
    int PlayingVoiceCount() const;

    void Update(const Time& time) override;
    void Shutdown() override;

private:
    struct Voice {
        int channel;
        float volume;
        std::shared_ptr<AudioClip> clip;  // kept alive while it plays
    };
    std::unique_ptr<AudioBackend> backend;
    std::string root;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    std::unordered_map<int, Voice> voices;
    std::unordered_map<int, int> channelVoice;  // a channel's current voice
    float master = 1;
    int nextVoice = 1;
};

}  // namespace engine
