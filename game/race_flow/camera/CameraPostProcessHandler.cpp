/*
 * Runs a radial blur for special combos by tweening a width on the post-process pass's material.
 * Attach turns the pass off, reads the full width and subscribes to two events: a combo update can
 * start the blur, and a change to a quality other than high ends it. The pass is switched on when
 * a blur starts, and the sequence's completion callback switches it off.
 */
#include "game/race_flow/camera/CameraPostProcessHandler.h"

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/render/PostProcessPass.h"
#include "engine/tween/TweenManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/events/SettingEvents.h"

namespace game {
namespace {
constexpr const char* kBlurWidth = "_BlurWidth";
}

void CameraPostProcessHandler::OnComponentAttach() {
    RaceCameraComponent::OnComponentAttach();
    RaceCameraEntity* camera = SpecificEntity();
    engine::PostProcessPass* pass = camera->PostProcess();
    pass->enabled = false;
    // The asset's width: the pass's own material may have been animated by an earlier race.
    const auto& shared = camera->SharedPostProcessMaterial();
    // Falls back to the pass's own material when the asset has none, and to 0 when neither exists.
    radialBlurWidth =
        shared ? shared->GetFloat(kBlurWidth) : (pass->material ? pass->material->GetFloat(kBlurWidth) : 0);
    auto& events = engine::Engine::Current().Events();
    subscriptions.push_back(events.Listen(this, &CameraPostProcessHandler::OnGraphicQualityChanged));
    subscriptions.push_back(events.Listen(this, &CameraPostProcessHandler::OnCollideComboUpdated));
}

void CameraPostProcessHandler::OnComponentDetach() {
    // Listeners go first so that no event can start a new blur during the teardown. The sequence
    // must end too, because its callback holds a raw pointer to the pass.
    subscriptions.clear();
    StopBlur();
    if (RaceCameraEntity* camera = SpecificEntity()) camera->PostProcess()->enabled = false;
    RaceCameraComponent::OnComponentDetach();
}

void CameraPostProcessHandler::StopBlur() { radialBlurSequence.Kill(); }

void CameraPostProcessHandler::OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& args) {
    if (!args.isSpecialCombo) return;
    auto* data = GameDataSystem::Get();
    if (!data || data->GraphicQuality() != GraphicQuality::High) return;
    if (!SettingUtility::GameSetting().postProcessRadialBlurDefaultEnable) return;
    RaceCameraEntity* camera = SpecificEntity();
    engine::PostProcessPass* pass = camera ? camera->PostProcess() : nullptr;
    if (!pass || !pass->material) return;
    // A second combo restarts the blur instead of letting two sequences write the same width.
    StopBlur();
    pass->enabled = true;
    // The lambdas copy this shared pointer, so the material lives as long as they do, even if the
    // pass is given another one.
    const auto material = pass->material;
    const GameSetting& setting = SettingUtility::GameSetting();
    auto& tweens = engine::TweenManager::Current();
    auto get = [material] { return material->GetFloat(kBlurWidth); };
    auto set = [material](float v) { material->SetFloat(kBlurWidth, v); };
    material->SetFloat(kBlurWidth, 0);
    radialBlurSequence = tweens.Sequence();
    // The width climbs from 0 to full, holds, then falls to 0; with 0.2 s in, 0.5 s hold and 0.3 s
    // out the pass is on for about 1 s.
    radialBlurSequence
        .Append(tweens.To(get, set, radialBlurWidth, setting.postProcessRadialBlurFadeInDuration))
        .AppendInterval(setting.postProcessRadialBlurDuration)
        .Append(tweens.To(get, set, 0.0f, setting.postProcessRadialBlurFadeOutDuration));
    radialBlurSequence.OnComplete([pass] { pass->enabled = false; });
}

void CameraPostProcessHandler::OnGraphicQualityChanged(const OnGraphicQualityChangedEventArgs& args) {
    if (args.graphicQuality == GraphicQuality::High) return;
    RaceCameraEntity* camera = SpecificEntity();
    if (!camera || !camera->PostProcess()->enabled) return;
    camera->PostProcess()->enabled = false;
    // The width may be left partway; the next blur sets it to 0 before fading in.
    StopBlur();
}

}  // namespace game
