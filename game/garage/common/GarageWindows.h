#pragma once

#include "game/runtime/ui/FormType.h"

namespace game {

// Every window that opens over the garage screen, in the order a player deals with them when
// several are up. The guide waits while any of them is open, opening or queued (its hand must not
// point under one), and the garage bot answers each: a new window is declared here, once.
inline constexpr int kGarageWindows[] = {
    FormType::AppEvaluationForm, FormType::LuckyWheelForm,      FormType::DailyRewardForm,
    FormType::MissionForm,       FormType::CarCollectionForm,   FormType::CarUnlockedForm,
    FormType::LevelUpForm,       FormType::OfflineEarningsForm, FormType::SettingForm,
    FormType::BuyCarForm,
};

}  // namespace game
