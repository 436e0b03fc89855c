#pragma once

#include "game/services/audio/SoundUtility.h"
#include "game/services/audio/VibrationSystem.h"

namespace game {

// Sounds and vibration of the garage screens, by the ids of the main and common sound sets.
class GarageFeedback {
public:
    // Main sounds: 0 gift opened, 1 window fanfare, 2 refused, 3 car sold, 4 merge, 5 music.
    static void PlayMainSound(int soundId) { SoundUtility::PlayMainSound(soundId); }
    static void StopMainSound(int soundId) { SoundUtility::StopMainSound(soundId); }
    // Common sounds: 0 click and purchase, 1 coin burst.
    static void PlayCommonSound(int soundId) { SoundUtility::PlayCommonSound(soundId); }
    static void PlayButtonClick() { SoundUtility::PlayButtonClickAudio(); }
    static void WeakVibrate() { VibrateUtility::WeakVibrate(); }
};

}  // namespace game
