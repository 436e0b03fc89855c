#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Node.h"

namespace engine {

// A sound source on a node: one clip at a time, looping or not, with its own volume. Plays
// through the running engine's audio module (silent without one). Sounds are 2D: the game
// never places them in space.
class AudioPlayer final : public Node::Attachment {
public:
    AudioPlayer() = default;
    ~AudioPlayer() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<AudioClip> value) { clip = std::move(value); }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    float Volume() const { return volume; }
    void SetVolume(float value);

    // Restarts the clip from the beginning.
    void Play();
    void Stop();
    bool IsPlaying() const;

private:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    int voice = 0;
};

}  // namespace engine
