#pragma once

namespace engine {

// Short haptic pulses, in a browser through navigator.vibrate. Desktop has no motor: each pulse
// is written to the log, so a run shows when a phone would have buzzed.
class Vibrator {
public:
    static void Vibrate(int milliseconds);
    static int PulseCount();  // pulses since start, for tests and the bot
};

}  // namespace engine
