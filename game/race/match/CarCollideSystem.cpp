/*
 * Answers each car collision with a vibration, a higher combo and a short slow motion, then
 * announces the combo. The slow motion is a routine that eases the global time scale down, holds
 * it and eases it back to 1. A new hit cancels the running routine and its tween first, so two
 * sequences never pull at the time scale together. Removing the system cancels them too and
 * restores normal speed.
 */
#include "game/race/match/CarCollideSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/RoutineHost.h"
#include "engine/events/EventBus.h"
#include "engine/tween/TweenManager.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/services/audio/VibrationSystem.h"

namespace game {
namespace {

void SetTimeScale(float scale) { engine::Engine::Current().GetTime().SetTimeScale(scale); }
float TimeScale() { return engine::Engine::Current().GetTime().TimeScale(); }

engine::TweenHandle ScaleTo(float end, float seconds) {
    auto* tweens = engine::Engine::Current().Get<engine::TweenManager>();
    // Without a tween manager the scale jumps to its end value at once.
    if (!tweens) {
        SetTimeScale(end);
        return {};
    }
    engine::TweenHandle tween =
        tweens->To([] { return TimeScale(); }, [](float v) { SetTimeScale(v); }, end, seconds);
    // The tween must run in real time: it lowers the very scale that would otherwise slow it down,
    // and a scale near zero would make it crawl.
    tween.SetEase(engine::EasingFunction::Ease::EaseOutQuad).SetIgnoreTimeScale(true);
    return tween;
}

}  // namespace

CarCollideSystem* CarCollideSystem::Get() {
    return SystemEntry::Get<CarCollideSystem>(SystemID::CarCollideSystem);
}

void CarCollideSystem::OnAdd() {
    combo = 0;
    subscription = engine::Engine::Current().Events().Listen(this, &CarCollideSystem::OnCarCollide);
}

void CarCollideSystem::OnRemove() {
    subscription.Reset();
    // The engine may already be gone at shutdown. While it exists the scale has to be put back, or
    // whatever follows the race would run slowly.
    if (engine::Engine::Exists()) {
        StopTimeScaleSequence();
        SetTimeScale(1);
    }
    SystemBase::OnRemove();
}

void CarCollideSystem::OnCarCollide(const OnCarCollideEventArgs&) {
    VibrateUtility::StrongVibrate();
    // Evaluation races still vibrate but have no combo, no slow motion and no combo event.
    if (CommonUtility::IsCurrentRaceEvaluation()) return;
    const GameSetting& setting = SettingUtility::GameSetting();
    ++combo;
    const auto& combos = setting.completeDestroyAiWhenCombos;
    // The listed values are exact combo counts, not thresholds: a list of 3 and 6 makes the third
    // and sixth hits special, but not the fourth.
    const bool special = std::find(combos.begin(), combos.end(), combo) != combos.end();
    if (special)
        StartTimeScaleSequence(
            setting.completeDestroyCarTimeMinScale, setting.completeDestroyCarToTimeMinScaleTime,
            setting.completeDestroyCarMinTimeScaleDuration, setting.completeDestroyCarResetTimeScaleTime);
    else
        StartTimeScaleSequence(setting.carBreakMinTimeScale, setting.carBreakToTimeMinScaleTime,
                               setting.carBreakMinTimeScaleDuration, setting.carBreakResetTimeScaleTime);
    engine::Engine::Current().Events().Fire(this, OnCollideComboUpdatedEventArgs::Create(combo, special));
}

void CarCollideSystem::StopTimeScaleSequence() {
    // The routine is stopped before its tween, so killing the tween cannot send it on to the next
    // phase.
    CommonUtility::StopRoutine(sequenceRoutine);
    sequenceRoutine = 0;
    if (timeScaleTween) timeScaleTween->Kill();
    timeScaleTween.reset();
}

void CarCollideSystem::StartTimeScaleSequence(float minScale, float down, float hold, float up) {
    StopTimeScaleSequence();
    // The last sequence may have been cut short at a low scale; each new one starts from full
    // speed.
    SetTimeScale(1);
    // The routine stores each phase's tween in this shared handle, so StopTimeScaleSequence can
    // kill whichever one is running. A fresh handle for each sequence keeps it apart from the one
    // before.
    timeScaleTween = std::make_shared<engine::TweenHandle>();
    // Everything is passed as a parameter and nothing captured: the coroutine frame keeps copies
    // of its parameters, while captures would live in this local lambda, which is gone before the
    // routine ends.
    auto sequence = [](std::shared_ptr<engine::TweenHandle> current, float minScale, float down, float hold,
                       float up) -> engine::Task<> {
        *current = ScaleTo(minScale, down);
        co_await *current;
        // Real seconds, so the hold isn't stretched by the slowed time: 0.1 down, 0.3 hold and 0.2
        // up take 0.6 s in all.
        co_await engine::WaitRealSeconds(hold);
        *current = ScaleTo(1, up);
        co_await *current;
    };
    sequenceRoutine = CommonUtility::StartRoutine(sequence(timeScaleTween, minScale, down, hold, up));
}

}  // namespace game
