/*
 * Runs the garage as one procedure. OnEnter starts a coroutine that loads the scene, the sounds
 * and the main form, adds the garage systems, uncovers the screen and then starts the guides.
 * Running coroutines are known by integer ids, with 0 for none, and OnLeave uses these ids to stop
 * a load or guide that is still going before it takes the garage down. The way out begins at a
 * callback on the main form, which reaches the procedure through a static method, fades to black
 * and changes to the race.
 */
#include "game/flow/procedures/ProcedureMerge.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonValues.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/scene/PrefabComponents.h"
#include "game/flow/procedures/ProcedureRace.h"
#include "game/garage/automerge/AutoMergeButton.h"
#include "game/garage/collection/CarCollectionButton.h"
#include "game/garage/collection/CarCollectionForm.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/daily/DailyRewardButton.h"
#include "game/garage/daily/DailyRewardForm.h"
#include "game/garage/earnings/MultipleEarningButton.h"
#include "game/garage/earnings/OfflineCoinEarningSystem.h"
#include "game/garage/earnings/OfflineEarningsForm.h"
#include "game/garage/missions/MissionButton.h"
#include "game/garage/missions/MissionForm.h"
#include "game/garage/progression/CarUnlockedForm.h"
#include "game/garage/progression/LevelUpForm.h"
#include "game/garage/progression/MaxUnlockCarLevelIncreaseHandleSystem.h"
#include "game/garage/progression/PlayerLevelUpHandleSystem.h"
#include "game/garage/purchase/BuyCarForm.h"
#include "game/garage/purchase/QuickBuyButton.h"
#include "game/garage/screen/CarInfo.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/garage/screen/RightTopButtons.h"
#include "game/garage/slots/MergeController.h"
#include "game/guide/GuideSystem.h"
#include "game/runtime/assets/SceneUtility.h"
#include "game/runtime/common/BackGroundColor.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/LoadingForm.h"
#include "game/runtime/ui/UIPrefabRegistry.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

constexpr const char* kScene = "Merge/Merge";
const glm::vec4 kGarageBackground(0.17f, 0.25f, 0.42f, 1.0f);

// Gives null when there is no engine or when some other procedure is current, because the
// dynamic_cast fails for a different type. Callers must check the result.
ProcedureMerge* Current() {
    if (!engine::Engine::Exists()) return nullptr;
    return dynamic_cast<ProcedureMerge*>(engine::Engine::Current().Procedures().Current());
}

}  // namespace

void ProcedureMerge::RegisterPrefabTypes() {
    // The lambda runs once, on the first call, because it initializes a function-local static;
    // later calls skip it. If a registration throws, the static stays uninitialized and the next
    // call runs the whole lambda again.
    static const bool registered = [] {
        UIPrefabRegistry::RegisterAll();
        UIPrefabRegistry::Register<CarMergeMainForm>("CarMergeMainForm");
        UIPrefabRegistry::Register<LevelUpForm>("LevelUpForm");
        UIPrefabRegistry::Register<CarUnlockedForm>("CarUnlockedForm");
        UIPrefabRegistry::Register<OfflineEarningsForm>("OfflineEarningsForm");
        UIPrefabRegistry::Register<QuickBuyButton>("QuickBuyButton");
        UIPrefabRegistry::Register<CarInfo>("CarInfo");
        UIPrefabRegistry::Register<MultipleEarningButton>("MultipleEarningButton");
        UIPrefabRegistry::Register<RightTopButtons>("RightTopButtons");
        UIPrefabRegistry::Register<DailyRewardForm>("DailyRewardForm");
        UIPrefabRegistry::Register<DailyRewardButton>("DailyRewardButton");
        UIPrefabRegistry::Register<AutoMergeButton>("AutoMergeButton");
        UIPrefabRegistry::Register<CarCollectionButton>("CarCollectionButton");
        UIPrefabRegistry::Register<MissionForm>("MissionForm");
        UIPrefabRegistry::Register<MissionButton>("MissionButton");
        // Registered by hand because this form also needs a cell template out of its JSON. The
        // at() lookup throws when "cellTemplate" is absent, so the key is mandatory.
        engine::PrefabComponents::Register("CarCollectionForm", [](engine::Node& n, const nlohmann::json& j) {
            n.Attach<CarCollectionForm>(n).SetCellTemplate(
                engine::NodeTemplate(j.at("cellTemplate"), "CarCollectionForm/cell"));
        });
        engine::PrefabComponents::Register("BuyCarForm", [](engine::Node& n, const nlohmann::json& j) {
            n.Attach<BuyCarForm>(n).SetEntryTemplate(
                engine::NodeTemplate(j.at("entryTemplate"), "BuyCarForm/entry"));
        });
        // Builds the merge grid from JSON. "layoutConfigs" and "slotTemplate" are mandatory, while
        // the two spacings fall back to 250 when the JSON leaves them out.
        engine::PrefabComponents::Register("MergeController", [](engine::Node& n, const nlohmann::json& j) {
            using engine::JsonValues;
            std::vector<LayoutConfig> layouts;
            const engine::JsonPath at = engine::JsonPath().Key("layoutConfigs");
            const auto& configs = j.at("layoutConfigs");
            JsonValues::RequireArray(configs, at);
            for (size_t i = 0; i < configs.size(); ++i) {
                // Layouts keep the order of the JSON array. The path grows along with the lookup,
                // so the row count of the second entry is read under layoutConfigs, index 1,
                // rowCount. Each number is read with 1 as its lower limit, which rules out a grid
                // without rows or columns.
                const auto& entry = configs[i];
                const engine::JsonPath e = at.Index(i);
                layouts.push_back(
                    {JsonValues::ReadInt(entry.at("maxSlotCount"), e.Key("maxSlotCount"), 1, INT_MAX),
                     JsonValues::ReadInt(entry.at("rowCount"), e.Key("rowCount"), 1, INT_MAX),
                     JsonValues::ReadInt(entry.at("columnCount"), e.Key("columnCount"), 1, INT_MAX)});
            }
            auto& grid = n.Attach<MergeController>(n);
            grid.Configure(std::move(layouts), JsonValues::Number(j, "iconRowSpace", 250.0f),
                           JsonValues::Number(j, "iconColumnSpace", 250.0f),
                           engine::NodeTemplate(j.at("slotTemplate"), "MergeController/slot"));
        });
        return true;
    }();
    (void)registered;
}

void ProcedureMerge::OnEnter(engine::ProcedureManager& procedureOwner) {
    owner = &procedureOwner;
    // OnLeave does not clear enteringRace, so it has to be reset here; otherwise EnterRace would
    // ignore the race button on the next visit.
    entered = false;
    enteringRace = false;
    RegisterPrefabTypes();
    loadRoutine = CommonUtility::StartRoutine(LoadMergeScene());
}

engine::Task<> ProcedureMerge::LoadMergeScene() {
    co_await SceneUtility::LoadSceneAsync(kScene);
    co_await SoundUtility::LoadMainSoundResourcesAsync();
    GarageFeedback::PlayMainSound(5);
    CarMergeMainForm* form = co_await UIUtility::OpenFormAsync<CarMergeMainForm>(FormType::CarMergeMainForm);
    // A main form that did not open is logged and the load still runs to its end, so the loading
    // screen or black mask is lifted in that case too.
    if (!form) engine::Log::Error("garage: the garage screen did not open");
    // The callback captures nothing. EnterRace looks up the current procedure at each press, so
    // the form never holds a pointer to this object.
    if (form) form->SetRaceRequest([] { EnterRace(); });
    SystemEntry::AddSystem(std::make_unique<MaxUnlockCarLevelIncreaseHandleSystem>());
    SystemEntry::AddSystem(std::make_unique<PlayerLevelUpHandleSystem>());
    // Start-up benchmarks take this line as the garage being built; the reveal below is timed.
    engine::Log::Info("garage: loaded");
    // With the loading form up, the bar is filled and held for 0.5 s, then the mask takes 0.3 s to
    // turn black, so the form closes about 0.8 s later, hidden from view. Coming back from a race
    // there is no loading form and the race has already faded to black, so lifting the mask is
    // enough.
    if (auto* loading = UIUtility::GetForm<LoadingForm>(FormType::LoadingForm)) {
        loading->SetProgress(1.0f);
        co_await engine::WaitRealSeconds(0.5f);
        co_await UIUtility::ShowBlackMaskAsync(0.3f);
        UIUtility::CloseForm(FormType::LoadingForm);
        UIUtility::HideBlackMask(0.3f);
    } else {
        UIUtility::HideBlackMask(0.3f);
    }
    BackGroundColor::SetColor(kGarageBackground);
    // The id is dropped before the coroutine ends, so that OnLeave does not try to stop a load
    // that has finished.
    loadRoutine = 0;
    entered = true;
    engine::Log::Info("garage: open");
    if (auto* offline = OfflineCoinEarningSystem::Get()) offline->CheckOfflineCoinEarning();
    // The guides run in a coroutine of their own, which lets the load end here while OnLeave can
    // still stop them through guideRoutine.
    if (GuideSystem::Get()) guideRoutine = CommonUtility::StartRoutine(RunGuides());
}

engine::Task<> ProcedureMerge::RunGuides() {
    // The second guide is tried only after the first one's task has ended. The guide system is
    // fetched again for it because it may have gone away during the wait.
    if (auto* guide = GuideSystem::Get())
        co_await guide->TryStartInitialPurchaseAndMergeCarSeriesGuideAsync();
    if (auto* guide = GuideSystem::Get()) co_await guide->TryStartMergeToLevel4CarGuideAsync();
    guideRoutine = 0;
}

void ProcedureMerge::OnLeave(engine::ProcedureManager&, bool isShutdown) {
    // A guidance in progress gives its lifted controls back before the garage closes.
    if (guideRoutine) CommonUtility::StopRoutine(guideRoutine);
    guideRoutine = 0;
    if (loadRoutine) CommonUtility::StopRoutine(loadRoutine);
    // The fade towards the race is forgotten here, not stopped. GoToRace checks for itself that
    // the garage is still current before it changes the procedure.
    if (raceRoutine && !isShutdown) raceRoutine = 0;
    loadRoutine = 0;
    entered = false;
    if (!isShutdown) ReleaseResource();
}

// Takes back what LoadMergeScene set up: the form, both systems, sound 5 and the scene. A system
// added there needs its removal here, or it would stay active during the race. OnLeave skips this
// at shutdown.
void ProcedureMerge::ReleaseResource() {
    UIUtility::CloseForm(FormType::CarMergeMainForm);
    SystemEntry::RemoveSystem(SystemID::MaxUnlockCarLevelIncreaseHandleSystem);
    SystemEntry::RemoveSystem(SystemID::PlayerLevelUpHandleSystem);
    GarageFeedback::StopMainSound(5);
    SceneUtility::UnloadScene(kScene);
}

void ProcedureMerge::EnterRace() {
    ProcedureMerge* self = Current();
    // A second press during the 0.3 s fade finds enteringRace set and returns, so one visit starts
    // at most one change to the race.
    if (!self || self->enteringRace) return;
    self->enteringRace = true;
    engine::Log::Info("garage: to the race");
    self->raceRoutine = CommonUtility::StartRoutine(self->GoToRace());
}

engine::Task<> ProcedureMerge::GoToRace() {
    co_await UIUtility::ShowBlackMaskAsync(0.3f);
    // Cleared before the change of procedure, so the id is already 0 when that change leads to
    // OnLeave. The owner is asked again because another procedure may have taken over during the
    // fade.
    raceRoutine = 0;
    if (owner && owner->IsCurrent<ProcedureMerge>()) owner->ChangeProcedure<ProcedureRace>();
}

}  // namespace game
