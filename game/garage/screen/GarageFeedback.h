#pragma once

namespace game {

// Sounds and vibration of the garage screens. Silent until the sound sets are in the game; the
// calls are in place so the screens need no change then.
class GarageFeedback {
public:
    // Main sounds: 0 gift opened, 1 window fanfare, 2 refused, 3 car sold, 4 merge, 5 music.
    static void PlayMainSound(int soundId) { (void)soundId; }
    static void StopMainSound(int soundId) { (void)soundId; }
    // Common sounds: 0 purchase, 1 coin burst.
    static void PlayCommonSound(int soundId) { (void)soundId; }
    static void PlayButtonClick() {}
    static void WeakVibrate() {}
};

}  // namespace game
