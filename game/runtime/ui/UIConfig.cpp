/*
 * Looks up the prefab name and depth of a form by its id, in a constant table scanned from the
 * top. Building the asset path from that name is left to AssetPathUtility.
 */
#include "game/runtime/ui/UIConfig.h"

#include "game/runtime/assets/AssetPathUtility.h"

#include "game/runtime/ui/FormType.h"

namespace game {
namespace {

struct FormEntry {
    int formType;
    const char* assetName;
    int depth;
};

// Rows are matched by id, so their order does not matter. Forms with equal depth share a group, as
// RaceMatchForm and CarMergeMainForm do at 3; LoadingForm at 9 and BlackForm at 10 have the
// highest depths.
constexpr FormEntry kForms[] = {
    {FormType::ControlForm, "ControlForm", 1},
    {FormType::RaceMatchForm, "RaceMatchForm", 3},
    {FormType::MatchEvaluationForm, "MatchEvaluationForm", 3},
    {FormType::CarMergeMainForm, "CarMergeMainForm", 3},
    {FormType::BuyCarForm, "BuyCarForm", 4},
    {FormType::TipForm, "TipForm", 5},
    {FormType::CarUnlockedForm, "CarUnlockedForm", 4},
    {FormType::LevelUpForm, "LevelUpForm", 4},
    {FormType::BlackForm, "BlackForm", 10},
    {FormType::LoadingForm, "LoadingForm", 9},
    {FormType::GuideForm, "GuideForm", 5},
    {FormType::AirDropGiftBoxForm, "AirDropGiftBoxForm", 4},
    {FormType::SettingForm, "SettingForm", 4},
    {FormType::AppEvaluationForm, "AppEvaluationForm", 4},
    {FormType::OfflineEarningsForm, "OfflineEarningsForm", 4},
    {FormType::LuckyWheelForm, "LuckyWheelForm", 4},
    {FormType::DailyRewardForm, "DailyRewardForm", 4},
    {FormType::CarCollectionForm, "CarCollectionForm", 4},
    {FormType::MissionForm, "MissionForm", 4},
};

}  // namespace

bool UIConfig::GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth) {
    for (const auto& e : kForms) {
        if (e.formType != formType) continue;
        assetName = e.assetName;
        depth = e.depth;
        return true;
    }
    // Both outputs are filled on failure too: id 20 has no row, so the caller gets false together
    // with this fallback name and depth.
    assetName = "ErrorForm";
    depth = 6;
    return false;
}

std::string UIConfig::GetFormAssetPath(const std::string& assetName) {
    return AssetPathUtility::GetFormAssetPath(assetName);
}

}  // namespace game
