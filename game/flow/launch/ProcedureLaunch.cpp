/*
 * Runs the whole launch as one coroutine, started by OnEnter on the engine's routine host. Each
 * await holds back the next step, since later steps lean on earlier ones: the save system must
 * exist before the saved quality is read and the tables are checked against it. With the tables
 * read and the loading screen asked for, the long-lived systems and the economy hooks are
 * installed. The save's race level then picks the next procedure.
 */
#include "game/flow/launch/ProcedureLaunch.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/render/RenderModule.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/flow/launch/AdvertisementSetup.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/launch/SystemUtility.h"
#include "game/flow/procedures/ProcedureFirstRace.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/garage/earnings/IdleCoinEarningSystem.h"
#include "game/garage/earnings/OfflineCoinEarningSystem.h"
#include "game/garage/missions/MissionSystem.h"
#include "game/garage/rewards/AirDropSystem.h"
#include "game/garage/rewards/FreeDiamondSystem.h"
#include "game/garage/rewards/RewardPrefabTypes.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/garage/slots/MergeController.h"
#include "game/guide/GuideSystem.h"
#include "game/race/match/DynamicDifficultySystem.h"
#include "game/race_flow/RaceFlowRegistry.h"
#include "game/runtime/common/BackGroundColor.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/LoadingForm.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/ads/AdvertisementSystem.h"
#include "game/services/analytics/ReportEventSystem.h"

namespace game {

void ProcedureLaunch::OnEnter(engine::ProcedureManager& procedureOwner) {
    // Kept because the procedure change comes at the end of InitGame, which can run on long after
    // this call has returned.
    owner = &procedureOwner;
    // Until the loading screen shows, every launch step is a frame of black: no reason to hold
    // them to the display's beat.
    engine::Engine::Current().SetUncappedFrames(true);
    engine::Engine::Current().Routines().Start(InitGame(), "ProcedureLaunch.InitGame");
}

engine::Task<> ProcedureLaunch::InitGame() {
    BackGroundColor::SetColor(glm::vec4(0, 0, 0, 1));
    // Registers the save system among others, so GameDataSystem::Get() has nothing to return
    // before this completes.
    co_await SystemUtility::InitFundamentalSystemsAsync();
    // The renderer starts at the player's saved quality.
    if (auto* render = engine::RenderModule::Current(); render && GameDataSystem::Get())
        render->SetQuality(static_cast<engine::RenderQuality>(GameDataSystem::Get()->GraphicQuality()));
    // Throws when a table cannot be read or the save does not fit the tables, so nothing below
    // runs in that case.
    co_await SystemUtility::LoadTables();
    LoadingForm* loading = co_await UIUtility::OpenFormAsync<LoadingForm>(FormType::LoadingForm);
    engine::Engine::Current().SetUncappedFrames(false);
    co_await SystemUtility::WarmUpShaders();
    co_await SystemUtility::InitSdks();
    // A loading form that failed to open only costs the progress display; the launch goes on. The
    // first race picks the bar up again at 0.5.
    if (loading) loading->SetProgress(0.2f);
    co_await SystemUtility::LoadFundamentalUIResource();
    if (loading) loading->SetProgress(0.4f);

    // The long-lived systems, in this order.
    SystemEntry::AddSystem(std::make_unique<IdleCoinEarningSystem>());
    SystemEntry::AddSystem(std::make_unique<OfflineCoinEarningSystem>());
    SystemEntry::AddSystem(std::make_unique<DynamicDifficultySystem>());
    SystemEntry::AddSystem(std::make_unique<ReportEventSystem>());
    RegisterRewardPrefabTypes();
    RaceFlowRegistry::RegisterAll();
    // The options live in the bootstrap, so without one no advertisement system is added.
    if (auto* bootstrap = GameBootstrap::Current())
        SystemEntry::AddSystem(CreateAdvertisementSystem(bootstrap->Options()));
    SystemEntry::AddSystem(std::make_unique<AirDropSystem>());
    SystemEntry::AddSystem(std::make_unique<FreeDiamondSystem>());
    SystemEntry::AddSystem(std::make_unique<MissionSystem>());
    if (auto* guide = SystemEntry::AddSystem(std::make_unique<GuideSystem>()))
        co_await guide->LoadResources();
    if (auto* report = ReportEventSystem::Get()) report->ReportGameLaunch();
    GameDataUtility::Hooks hooks;
    // The garage form is looked up on every call instead of being captured, so a call that finds
    // no form does nothing.
    hooks.shakeGarageSlots = [] {
        if (auto* garage = UIUtility::GetForm<CarMergeMainForm>(FormType::CarMergeMainForm))
            garage->GetMergeController().ShakeAllSlots();
    };
    hooks.reportCarUnlocked = [](int carLevel) {
        if (auto* report = ReportEventSystem::Get()) report->ReportCarUnlocked(carLevel);
    };
    // Installed before the procedure change, so the garage and the races start with the hooks in
    // place.
    GameDataUtility::SetHooks(std::move(hooks));

    auto* data = GameDataSystem::Get();
    if (!data) {
        engine::Log::Error("launch: no save data, the game stays in the launch procedure");
        co_return;
    }
    // Race level 1 goes to the first race; level 2, like any other value, goes to the garage.
    if (data->RaceLevel() == 1)
        owner->ChangeProcedure<ProcedureFirstRace>();
    else
        owner->ChangeProcedure<ProcedureMerge>();
}

}  // namespace game
