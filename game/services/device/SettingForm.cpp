#include "game/services/device/SettingForm.h"

#include "engine/core/Log.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/ui/Button.h"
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

    closeButton->AddClickListener([] {
        SoundUtility::PlayButtonClickAudio();
        UIUtility::CloseForm(FormType::SettingForm);
    });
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
    Refresh();
    windowRoot->SetLocalScale(glm::vec3(0));
    engine::NodeTween::Scale(*windowRoot, 1.0f, 0.3f)
        .SetEase(engine::EasingFunction::Ease::EaseOutBack)
        .SetIgnoreTimeScale();
}

void SettingForm::Refresh() {
    const auto* data = GameDataSystem::Get();
    soundToggleButton->Toggle(!data || data->SoundEnable());
    vibrationToggleButton->Toggle(!data || data->VibrationEnable());
    ghostToggleButton->Toggle(!data || data->GhostEnable());
}

}  // namespace game
