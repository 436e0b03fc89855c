/*
 * Stands in for a sound device by keeping time alone. Decode estimates a clip's length from its
 * bytes, Play marks a channel busy, and Update counts elapsed time until that length is reached.
 * No samples are decoded or mixed.
 */
#include <cstring>

#include "engine/audio/AudioBackend.h"

namespace engine {
namespace {

// Reads little-endian bytes. The top byte is widened to unsigned first, since shifting it as an
// int could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// Divides the data chunk's size by the byte rate from the format chunk: 88200 bytes at 176400 a
// second give 0.5 seconds. The format chunk has to come first, otherwise the result is 0.
float WavLength(const std::vector<uint8_t>& b) {
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le32(&b[at + 4]);
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && at + 20 <= b.size()) byteRate = Le32(&b[at + 16]);
        if (std::memcmp(&b[at], "data", 4) == 0)
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        at += 8 + size + (size & 1);
    }
    return 0;
}

float Mp3Length(const std::vector<uint8_t>& b) {
    size_t at = 0;
    // Skips the tag, whose size is stored in four bytes of 7 bits each: 0, 0, 2, 1 means 257, so
    // the search starts at 267.
    if (b.size() > 10 && std::memcmp(b.data(), "ID3", 3) == 0)
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    for (; at + 4 <= b.size(); ++at) {
        if (b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) continue;
        const int version = (b[at + 1] >> 3) & 3;  // 3 = MPEG 1, 2 = MPEG 2, 0 = MPEG 2.5
        const int layer = (b[at + 1] >> 1) & 3;    // 1 = layer III
        const int index = b[at + 2] >> 4;
        if (layer != 1 || index == 0 || index == 15 || version == 1) continue;
        static const int kMpeg1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
        static const int kMpeg2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
        const int kbps = version == 3 ? kMpeg1[index] : kMpeg2[index];
        // Treats everything from this frame on as audio: 160000 bytes at 128 kbps last 10 seconds.
        return static_cast<float>(b.size() - at) * 8.0f / (static_cast<float>(kbps) * 1000.0f);
    }
    return 0;
}

}  // namespace

float NullAudioBackend::EstimateLength(const std::vector<uint8_t>& bytes) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(&bytes[8], "WAVE", 4) == 0)
        return WavLength(bytes);
    return Mp3Length(bytes);
}

bool NullAudioBackend::Decode(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error) {
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    // An unknown length of 0 still counts as decoded; such a clip, unless looped, ends at the next
    // Update.
    clip.length = EstimateLength(bytes);
    return true;
}

int NullAudioBackend::Play(const AudioClip& clip, bool loop, float) {
    // Takes the lowest free channel or adds one, so Play does not run out.
    size_t i = 0;
    while (i < channels.size() && channels[i].busy) ++i;
    if (i == channels.size()) channels.emplace_back();
    channels[i] = {true, loop, clip.length, 0.0f};
    return static_cast<int>(i);
}

void NullAudioBackend::Stop(int channel) {
    if (channel >= 0 && channel < static_cast<int>(channels.size()))
        channels[static_cast<size_t>(channel)].busy = false;
}

bool NullAudioBackend::IsPlaying(int channel) const {
    return channel >= 0 && channel < static_cast<int>(channels.size()) &&
           channels[static_cast<size_t>(channel)].busy;
}

void NullAudioBackend::Update(float dt) {
    for (auto& c : channels) {
        // Loops are skipped, so only Stop ends them.
        if (!c.busy || c.loop) continue;
        c.elapsed += dt;
        if (c.elapsed >= c.length) c.busy = false;
    }
}

}  // namespace engine
