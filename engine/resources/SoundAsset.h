#pragma once

#include "engine/resources/Asset.h"

namespace engine {

// An encoded sound (MP3 or WAV). The audio backend decodes the bytes when it plays the clip.
class SoundAsset : public Asset {
public:
    static constexpr AssetType kType = AssetType::Sound;
};

}  // namespace engine
