/*
 * Plays clips through SDL_mixer. Open acquires the audio subsystem and the device, and the
 * destructor releases them in reverse. Decode turns file bytes into a chunk owned by the clip, and
 * Play puts that chunk on a free mixer channel whose number the other calls take.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"

namespace engine {

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    // A failure from here on must undo the earlier initialisation, as no object exists yet whose
    // destructor would.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    Uint16 format = 0;
    // Decode needs the rate and channel count really in use to compute lengths.
    Mix_QuerySpec(&b->frequency, &format, &b->outputChannels);
    b->channelCount = Mix_AllocateChannels(32);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::Decode(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = Mix_GetError();
        return false;
    }
    // Mix_FreeChunk only frees memory once the device is closed, so clips may outlive it.
    clip.native = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    // The factor 2 is the bytes in a 16-bit sample: 44100 * 2 * 2 gives 176400 bytes a second, so
    // a chunk of 352800 bytes lasts 2 seconds.
    const float bytesPerSecond = static_cast<float>(frequency * outputChannels * 2);
    clip.length = static_cast<float>(chunk->alen) / bytesPerSecond;
    return true;
}

int MixerAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.native.get());
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With all channels busy the pool doubles, from 32 up to 256; beyond that Play returns -1.
    if (channel < 0 && channelCount < 256) {
        channelCount = Mix_AllocateChannels(channelCount * 2);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    // Set on every start because a mixer channel keeps the volume of the sound it played before.
    if (channel >= 0) SetVolume(channel, volume);
    return channel;
}

void MixerAudioBackend::Stop(int channel) {
    if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudioBackend::SetVolume(int channel, float volume) {
    if (channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool MixerAudioBackend::IsPlaying(int channel) const { return channel >= 0 && Mix_Playing(channel) != 0; }

}  // namespace engine
