#pragma once

namespace engine {

// Short haptic pulses. Desktop has no motor: the stand-in writes each pulse to the log, so a
// run shows when a phone would have buzzed.
class Vibrator {
public:
    static void Vibrate(int milliseconds);
    static int PulseCount();  // pulses since start, for tests and the bot
};

}  // namespace engine
