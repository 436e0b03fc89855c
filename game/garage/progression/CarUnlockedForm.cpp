/*
 * Shows a newly reached car level with its icon, name and four stat bars. OnInit binds the widgets
 * and must run before OnOpen, which takes the level from the open parameter and lets RefreshForm
 * fill them. The animations ignore the time scale, so they also play while game time is slowed or
 * stopped.
 */
#include "game/garage/progression/CarUnlockedForm.h"

#include <algorithm>

#include <boost/core/demangle.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/tables/VehicleNameTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/slots/CarIcons.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void CarUnlockedForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    windowRoot = &Bind<engine::RectTransform>("Window");
    closeButton = &Bind<engine::Button>("Window/CloseButton");
    selectButton = &Bind<engine::Button>("Window/SelectButton");
    carIconImage = &Bind<engine::UIImage>("Window/CarIcon");
    levelText = &Bind<engine::Text>("Window/LevelText");
    // Looked up with Find instead of Bind because the node may be absent. nameText then stays null
    // and RefreshForm skips the name.
    if (engine::Node* name = CachedNode().Find("Window/NameText")) nameText = name->Get<engine::Text>();
    carOldAccelerationValueImage = &Bind<engine::UIImage>("Window/Bars/Acceleration/Old");
    carNewAccelerationValueImage = &Bind<engine::UIImage>("Window/Bars/Acceleration/New");
    carOldSpeedValueImage = &Bind<engine::UIImage>("Window/Bars/Speed/Old");
    carNewSpeedValueImage = &Bind<engine::UIImage>("Window/Bars/Speed/New");
    closeButton->AddClickListener([] { UIUtility::CloseForm(FormType::CarUnlockedForm); });
    selectButton->AddClickListener([] { UIUtility::CloseForm(FormType::CarUnlockedForm); });
}

void CarUnlockedForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    // The pointer form of any_cast gives null for a wrong type instead of throwing, which lets the
    // error below name the type that was passed.
    const auto* parameter = std::any_cast<FormParameter>(&OpenUserData());
    if (!parameter)
        throw GameLogicException("界面CarUnlockedForm传入参数类型不正确。Type: " +
                                 boost::core::demangle(OpenUserData().type().name()));
    formParameter = *parameter;
    // Shrunk to nothing before the tween starts, so the window does not appear at full size first.
    windowRoot->GetNode().SetLocalScale(glm::vec3(0.0f));
    engine::UITween::PopIn(windowRoot->GetNode(), 0.3f).SetIgnoreTimeScale();
    RefreshForm();
    GarageFeedback::PlayMainSound(1);
}

void CarUnlockedForm::RefreshForm() {
    const int level = formParameter.newCarLevel;
    if (!VehicleTable::Find(level))
        throw GameLogicException("VehicleTable 表格没有id: " + std::to_string(level));
    levelText->SetText("Lv." + std::to_string(level));
    if (nameText) nameText->SetText(VehicleNameTable::NameOf(level));
    CarIcons::Apply(*carIconImage, level);
    carIconImage->SetAlpha(0);
    engine::UITween::Fade(*carIconImage, 1, 0.2f).SetIgnoreTimeScale();
    // Each bar restarts empty, so reopening the window does not animate from the previous car's
    // values.
    auto fill = [](engine::UIImage& bar, float to) {
        bar.SetFillAmount(0);
        engine::UITween::FillAmount(bar, to, 0.5f).SetIgnoreTimeScale();
    };
    float acceleration = 0, speed = 0;
    // The call writes both results into the same two variables, so the new car's bars must be
    // filled before the second call overwrites them.
    GameDataUtility::CalculateCarAccelerationAndSpeedPercent(level, acceleration, speed);
    fill(*carNewAccelerationValueImage, acceleration);
    fill(*carNewSpeedValueImage, speed);
    // Level 5 is compared with level 4. Level 1 has nothing below it, so the clamp compares it
    // with itself and both bars of a pair end equal.
    GameDataUtility::CalculateCarAccelerationAndSpeedPercent(std::max(1, level - 1), acceleration, speed);
    fill(*carOldAccelerationValueImage, acceleration);
    fill(*carOldSpeedValueImage, speed);
}

}  // namespace game
