/*
 * Shows three switches over the saved settings. OnInit binds the widgets and their handlers, so it
 * must run before OnOpen or Refresh uses the pointers. A tap on a switch flips the value in the
 * game data, plays the click and calls Refresh, which redraws all three rows from that data rather
 * than from the tap.
 */
#include "game/services/device/SettingForm.h"

#include "engine/core/Log.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/data/save/GameDataSystem.h"
#include "game/runtime/common/MultiClickInvoker.h"
#include "game/runtime/common/ToggleButton.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/audio/SoundUtility.h"

namespace game {

void SettingForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    windowRoot = &BindNode("Window");
    closeButton = &Bind<engine::Button>("Window/CloseButton");
    soundToggleButton = &Bind<ToggleButton>("Window/SoundRow/Toggle");
    vibrationToggleButton = &Bind<ToggleButton>("Window/VibrationRow/Toggle");
    ghostToggleButton = &Bind<ToggleButton>("Window/GhostRow/Toggle");
    adMediationDebuggerButton = &Bind<MultiClickInvoker>("Window/Title");
    soundStateText = &Bind<engine::Text>("Window/SoundRow/State");
    vibrationStateText = &Bind<engine::Text>("Window/VibrationRow/State");
    ghostStateText = &Bind<engine::Text>("Window/GhostRow/State");

    closeButton->AddClickListener([] {
        SoundUtility::PlayButtonClickAudio();
        UIUtility::CloseForm(FormType::SettingForm);
    });
    // The setting flips before the click is asked for, so the click falls under the new value:
    // SoundSystem::Play drops sounds that do not loop while the switch is off.
    soundToggleButton->OnClick([this] {
        if (auto* data = GameDataSystem::Get()) data->SetSoundEnable(!data->SoundEnable());
        SoundUtility::PlayButtonClickAudio();
        Refresh();
    });
    vibrationToggleButton->OnClick([this] {
        if (auto* data = GameDataSystem::Get()) data->SetVibrationEnable(!data->VibrationEnable());
        SoundUtility::PlayButtonClickAudio();
        Refresh();
    });
    ghostToggleButton->OnClick([this] {
        if (auto* data = GameDataSystem::Get()) data->SetGhostEnable(!data->GhostEnable());
        SoundUtility::PlayButtonClickAudio();
        Refresh();
    });
    adMediationDebuggerButton->onClick = [] {
        engine::Log::Info("ads: the mediation debugger is not available on this platform");
    };
    Refresh();
}

void SettingForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    // Read again on each opening, since the settings can change after OnInit.
    Refresh();
    // The tween is given only the end scale, so the start is set here. EaseOutBack overshoots 1 a
    // little before settling, and ignoring the time scale lets the window open while game time is
    // stopped.
    windowRoot->SetLocalScale(glm::vec3(0));
    engine::NodeTween::Scale(*windowRoot, 1.0f, 0.3f)
        .SetEase(engine::EasingFunction::Ease::EaseOutBack)
        .SetIgnoreTimeScale();
}

namespace {

void ShowSwitch(ToggleButton& toggle, engine::Text& state, bool on) {
    toggle.Toggle(on);
    // The tint is skipped when the toggle's node has no image; the text still tells the state.
    if (auto* image = toggle.GetNode().Get<engine::UIImage>())
        image->SetColor(on ? SettingForm::kOnColor : SettingForm::kOffColor);
    state.SetText(on ? "ON" : "OFF");
    state.SetColor(on ? glm::vec4(0.12f, 0.62f, 0.35f, 1.0f) : glm::vec4(0.54f, 0.56f, 0.60f, 1.0f));
}

}  // namespace

void SettingForm::Refresh() {
    // Without game data each switch reads ON, and a tap then changes no setting.
    const auto* data = GameDataSystem::Get();
    ShowSwitch(*soundToggleButton, *soundStateText, !data || data->SoundEnable());
    ShowSwitch(*vibrationToggleButton, *vibrationStateText, !data || data->VibrationEnable());
    ShowSwitch(*ghostToggleButton, *ghostStateText, !data || data->GhostEnable());
}

}  // namespace game
