#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace game {

// One sound of a sound set.
struct SoundProperty {
    int index = 0;
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1;
    float fadeInTime = 0;   // above 0: fade in over 1 s
    float fadeOutTime = 0;  // seconds; 0 stops at once
    bool canDuplicate = true;
    bool isLoop = false;
};

}  // namespace game
