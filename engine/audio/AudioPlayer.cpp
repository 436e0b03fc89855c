/*
 * Turns play and stop requests into voices of the current audio module, keeping just a handle,
 * where 0 means none.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>

#include "engine/audio/AudioModule.h"

namespace engine {

AudioPlayer::~AudioPlayer() { Stop(); }

void AudioPlayer::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (auto* audio = AudioModule::Current(); audio && voice) audio->SetVoiceVolume(voice, volume);
}

void AudioPlayer::Play() {
    Stop();
    // Clip and loop are read here, so changing them during playback takes effect at the next Play.
    if (auto* audio = AudioModule::Current(); audio && clip) voice = audio->StartVoice(clip, loop, volume);
}

void AudioPlayer::Stop() {
    if (!voice) return;
    if (auto* audio = AudioModule::Current()) audio->StopVoice(voice);
    voice = 0;
}

bool AudioPlayer::IsPlaying() const {
    auto* audio = AudioModule::Current();
    return audio && voice && audio->IsVoicePlaying(voice);
}

}  // namespace engine
