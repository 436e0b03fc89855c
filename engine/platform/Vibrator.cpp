#include "engine/platform/Vibrator.h"

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {
int pulses = 0;
}

void Vibrator::Vibrate(int milliseconds) {
    ++pulses;
    Log::Info("vibrate: " + std::to_string(milliseconds) + " ms");
#ifdef __EMSCRIPTEN__
    // Phones' browsers buzz through the page once it has been touched; others stay still.
    EM_ASM(
        {
            if (typeof navigator != "undefined" && navigator.vibrate &&
                (!navigator.userActivation || navigator.userActivation.hasBeenActive))
                navigator.vibrate($0);
        },
        milliseconds);
#endif
}

int Vibrator::PulseCount() { return pulses; }

}  // namespace engine
