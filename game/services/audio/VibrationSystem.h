#pragma once

#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

// Short haptic pulses, at most one per 0.15 s of real time, following the vibration switch.
class VibrationSystem final : public SystemBase {
public:
    static constexpr float kMinInterval = 0.15f;
    static constexpr int kWeakMilliseconds = 15;
    static constexpr int kStrongMilliseconds = 25;

    static VibrationSystem* Get();  // null when the system is not in the registry

    int ID() const override { return SystemID::VibrationSystem; }

    // True when the pulse was given.
    bool WeakVibrate() { return Vibrate(kWeakMilliseconds); }
    bool StrongVibrate() { return Vibrate(kStrongMilliseconds); }

private:
    bool Vibrate(int milliseconds);

    float lastVibrateTime = 0;
    bool vibratedOnce = false;
};

// The calls the game makes; nothing when the vibration system is absent.
class VibrateUtility {
public:
    static void WeakVibrate();
    static void StrongVibrate();
};

}  // namespace game
