/*
 * Adds each vibration request to a process-wide count and logs its length; no motor is driven.
 */
#include "engine/platform/Vibrator.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
int pulses = 0;
}

void Vibrator::Vibrate(int milliseconds) {
    ++pulses;
    Log::Info("vibrate: " + std::to_string(milliseconds) + " ms");
}

int Vibrator::PulseCount() { return pulses; }

}  // namespace engine
