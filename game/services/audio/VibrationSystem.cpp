/*
 * Sends haptic pulses to the platform vibrator through one gate that checks the player's switch
 * and the spacing between pulses. The static helpers look the system up on each call and do
 * nothing when it is null.
 */
#include "game/services/audio/VibrationSystem.h"

#include "engine/core/Engine.h"
#include "engine/platform/Vibrator.h"
#include "game/data/save/GameDataSystem.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

VibrationSystem* VibrationSystem::Get() {
    return SystemEntry::Get<VibrationSystem>(SystemID::VibrationSystem);
}

bool VibrationSystem::Vibrate(int milliseconds) {
    const auto* data = GameDataSystem::Get();
    if (data && !data->VibrationEnable()) return false;
    // Unscaled time keeps the spacing in real seconds: a pulse 0.10 s after the last is dropped,
    // one after 0.20 s passes. A dropped pulse leaves the stored time alone, so it doesn't extend
    // the wait.
    const auto now = static_cast<float>(engine::Engine::Current().GetTime().UnscaledTimeSinceStart());
    // The first pulse of a run is never held back, even in its first 0.15 s.
    if (vibratedOnce && now - lastVibrateTime < kMinInterval) return false;
    vibratedOnce = true;
    lastVibrateTime = now;
    engine::Vibrator::Vibrate(milliseconds);
    return true;
}

void VibrateUtility::WeakVibrate() {
    if (auto* system = VibrationSystem::Get()) system->WeakVibrate();
}

void VibrateUtility::StrongVibrate() {
    if (auto* system = VibrationSystem::Get()) system->StrongVibrate();
}

}  // namespace game
