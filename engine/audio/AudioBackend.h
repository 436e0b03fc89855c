#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Plays clips on numbered channels. The module above it hands out voices and applies the
// master volume.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool IsNull() const = 0;
    // Fills the clip from file bytes (WAV or MP3); false with a reason.
    virtual bool Decode(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error) = 0;
    // The channel now playing, or -1.
    virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void Update(float realDeltaTime) = 0;
};

// Silent playback that keeps time: a clip plays for its length (a loop until stopped), so
// everything that waits for a sound to end behaves as with a device.
class NullAudioBackend final : public AudioBackend {
public:
    bool IsNull() const override { return true; }
    bool Decode(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error) override;
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void SetVolume(int, float) override {}
    bool IsPlaying(int channel) const override;
    void Update(float realDeltaTime) override;

    // A file's playing time read from its header: WAV exactly, MP3 from the first frame's bit
    // rate (our sounds are constant bit rate). 0 when it cannot tell.
    static float EstimateLength(const std::vector<uint8_t>& bytes);

private:
    struct Channel {
        bool busy = false;
        bool loop = false;
        float length = 0;
        float elapsed = 0;
    };
    std::vector<Channel> channels;
};

// SDL2_mixer on the system's sound device. Create fails (null) when no device opens.
class MixerAudioBackend final : public AudioBackend {
public:
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
    ~MixerAudioBackend() override;

    bool IsNull() const override { return false; }
    bool Decode(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error) override;
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;
    void Update(float) override {}

private:
    MixerAudioBackend() = default;
    int channelCount = 0;
    int frequency = 44100;
    int outputChannels = 2;
};

}  // namespace engine
