#include "game/flow/launch/SystemUtility.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/RenderModule.h"
#include "engine/resources/ResourceManager.h"
#include "engine/ui/UIFormModule.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/ReportSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/AINamesTable.h"
#include "game/data/tables/DailyRewardTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/data/tables/MissionTable.h"
#include "game/data/tables/UnitTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleNameTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/runtime/assets/EntitySystem.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/assets/ResourceUtility.h"
#include "game/runtime/assets/SceneSystem.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/RunStats.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UISystem.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/ServicesPrefabRegistry.h"
#include "game/services/analytics/AnalyticsServices.h"
#include "game/services/audio/SoundSystem.h"
#include "game/services/audio/SoundUtility.h"
#include "game/services/audio/VibrationSystem.h"

namespace game {
namespace {

using TableParser = void (*)(const std::vector<uint8_t>&);
struct TableEntry {
    const char* name;
    TableParser parse;
};

// One after another, in this order.
constexpr TableEntry kTables[] = {
    {"AINames", &AINamesTable::Parse},
    {"Level", &LevelTable::Parse},
    {"Unit", &UnitTable::Parse},
    {"Vehicle", &VehicleTable::Parse},
    {"VehicleGoldPrice", &VehicleGoldPriceTable::Parse},
    {"LuckyWheelCoin", &LuckyWheelCoinTable::Parse},
    {"LuckyWheelProbability", &LuckyWheelProbabilityTable::Parse},
    {"VehicleName", &VehicleNameTable::Parse},
    {"DailyReward", &DailyRewardTable::Parse},
    {"Mission", &MissionTable::Parse},
};

void InitFormGroups() {
    auto* forms = engine::UIFormModule::Current();
    if (!forms) return;
    for (int depth = 1; depth <= 10; ++depth) forms->AddUIGroup(std::to_string(depth), depth);
}

void AddSoundSystems() {
    SystemEntry::AddSystem(std::make_unique<SoundSystem>());
    SystemEntry::AddSystem(std::make_unique<VibrationSystem>());
    // The saved switch holds from the first frame: music must not play after a restart with
    // the sound off.
    if (auto* data = GameDataSystem::Get(); data && !data->SoundEnable()) SoundSystem::Get()->Mute(true);
}

std::string LowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

engine::Task<> OpenForm(int formType) { co_await UIUtility::OpenFormAsync(formType); }

}  // namespace

engine::Task<> SystemUtility::InitResourceAsync() {
    // Assets are read straight from the asset root: nothing to prepare, like an editor build.
    co_return;
}

engine::Task<> SystemUtility::InitFundamentalSystemsAsync() {
    // Physics brings moved nodes into its scene before every query by itself.
    co_await InitResourceAsync();

    EntityUtility::CreateEntityGroups();
    InitFormGroups();

    co_await SettingUtility::LoadSettingsAsync();
    co_await SoundUtility::InitialLoadAsync();

    SystemEntry::AddSystem(std::make_unique<SceneSystem>());
    SystemEntry::AddSystem(std::make_unique<EntitySystem>());
    SystemEntry::AddSystem(std::make_unique<UISystem>());
    ServicesPrefabRegistry::RegisterAll();
    const GameBootstrap* bootstrap = GameBootstrap::Current();
    const GameOptions options = bootstrap ? bootstrap->Options() : GameOptions{};
    auto data = std::make_unique<GameDataSystem>(options.dataDir, options.developerSave);
    // The game's one clock, so the saved times and the offline earnings measured against them agree.
    data->SetClock([] { return static_cast<double>(CommonUtility::NowUtcTimeStamp()); });
    SystemEntry::AddSystem(std::move(data));
    AddSoundSystems();
}

engine::Task<> SystemUtility::LoadTables() {
    for (const auto& table : kTables) {
        const std::string path = std::string("Table/") + table.name + ".bytes";
        auto asset =
            co_await ResourceUtility::LoadAssetAsync<engine::Asset>(path, {}, engine::AssetType::Bytes);
        std::string failure;
        if (!asset) {
            failure = path + ": could not be loaded";
        } else {
            try {
                table.parse(asset->bytes);
            } catch (const std::exception& e) {
                failure = path + ": " + e.what();
            }
        }
        if (!failure.empty()) {
            // Never run the game, or touch the save, on a table it could not read whole: a save
            // repaired against a short car table would lose its best cars for good.
            if (auto* data = GameDataSystem::Get()) data->HoldSaves("table " + path + " is unreadable");
            RunStats::Get().launchFailure = "the game data is damaged (" + failure + ")";
            throw GameLogicException("launch: " + RunStats::Get().launchFailure);
        }
    }
    if (auto* data = GameDataSystem::Get(); data && !data->RepairAgainstTables()) {
        RunStats::Get().launchFailure = "the save does not fit the game data (" + data->HoldReason() + ")";
        throw GameLogicException("launch: " + RunStats::Get().launchFailure);
    }
}

engine::Task<> SystemUtility::WarmUpShaders() {
    // The renderer compiles the scenes' shaders now, behind the loading screen.
    if (auto* render = engine::RenderModule::Current()) render->GetRenderer().WarmUp();
    co_return;
}

engine::Task<> SystemUtility::LoadFundamentalUIResource() {
    std::vector<engine::Task<>> opening;
    opening.push_back(OpenForm(FormType::TipForm));
    opening.push_back(OpenForm(FormType::BlackForm));
    co_await engine::WhenAll(std::move(opening));
    co_await UIUtility::LoadGrayMaterialAsync();
}

engine::Task<> SystemUtility::InitSdks() {
    // The services' stand-ins record what the phone's SDKs would be sent.
    const GameBootstrap* bootstrap = GameBootstrap::Current();
    AnalyticsServices::Create(bootstrap ? bootstrap->Options().dataDir : std::string());
    const std::string devKey = SettingUtility::ReportSetting().AttributionDevKey();
    auto* attribution = AnalyticsServices::Attribution();
    attribution->Start(devKey, AnalyticsServices::kAppIdPrefix + LowerCase(engine::DeviceInfo::kProductName));
    attribution->Track("app_launch", {});
    // The social service reports ready through a callback; the stand-in answers at once.
    AnalyticsServices::AppEvents()->Start(devKey, attribution->AppId());
    AnalyticsServices::SetAppEventsReady();
    engine::WaitUntil ready([] { return AnalyticsServices::AppEventsReady(); });
    co_await ready;
}

}  // namespace game
