/*
 * Stages the opening race. LoadMatchAsync builds the scene, road, car, camera and rivals behind
 * the loading screen, swaps that screen for the race under a black mask, and only then lets
 * anything move. During the race, place changes remove the first place marker and bring the finish
 * forward. RaceEvaluation takes down the race's display and camera movement and opens the results.
 */
#include "game/flow/procedures/ProcedureFirstRace.h"
#include "game/guide/GuideSystem.h"

#include <glm/vec4.hpp>

#include "engine/core/RoutineHost.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/flow/procedures/RaceProcedureSteps.h"
#include "game/race/match/NormalMatchLoadSystem.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/hud/RaceMatchForm.h"
#include "game/runtime/common/BackGroundColor.h"
#include "game/runtime/components/EntityComponentID.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/LoadingForm.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/audio/SoundUtility.h"
#include "game/services/device/DevicePerformanceDetectSystem.h"

namespace game {

void ProcedureFirstRace::OnEnter(engine::ProcedureManager& procedureOwner) {
    // The bootstrap registers one procedure object, so the flag has to be reset on every entry.
    firstPlaceMarkerRemoved = false;
    RaceProcedureBase::OnEnter(procedureOwner);
    BackGroundColor::SetColor(glm::vec4(0, 0, 0, 1));
}

engine::Task<> ProcedureFirstRace::LoadMatchAsync() {
    // The launch left its loading screen up.
    LoadingForm* loading = UIUtility::GetForm<LoadingForm>(FormType::LoadingForm);
    // The form may close during one of the awaits, so the captured pointer is compared with the
    // form open now before it is used.
    auto progress = [loading](float p) {
        if (loading && UIUtility::GetForm<LoadingForm>(FormType::LoadingForm) == loading)
            loading->SetProgress(p);
    };
    co_await LoadRaceScene();
    co_await SoundUtility::LoadMatchSoundResourcesAsync();
    SoundUtility::PlayMatchSound(10);
    progress(0.5f);
    // One call hands back the road, car and camera loads. They are awaited in a fixed order, so
    // the bar steps through 0.7, 0.8 and 0.9.
    MatchLoads loads = StartLoadSystems(SettingUtility::FirstLevelRoadSetting());
    co_await loads.road;
    progress(0.7f);
    CarEntity* car = co_await loads.car;
    progress(0.8f);
    PrepareLocalPlayerCar(car);
    RaceCameraEntity* camera = co_await loads.camera;
    progress(0.9f);
    // The start sweep is held back until the loading screen is gone; AddBeginMovement adds it
    // then.
    PrepareRaceCamera(camera, /*withBeginMovement=*/false);
    co_await WaitForCarModel();
    engine::UIFormLogic* control = co_await UIUtility::OpenFormAsync(FormType::ControlForm);
    if (!control) Fail("the steering pad did not open");
    // The rivals are placed now but get their movement only after the mask, from the same setting.
    co_await SpawnAis(SettingUtility::FirstLevelAiSetting());
    RaceProcedureSteps::PresentAis();
    AddFirstPlaceMarker();
    progress(1);
    co_await engine::WaitRealSeconds(0.5f);
    UIUtility::ShowBlackMask(kBlackMaskDuration);
    // Waits out the mask's full duration, so the loading form is closed behind black and not in
    // view.
    co_await engine::WaitRealSeconds(kBlackMaskDuration);
    UIUtility::CloseForm(FormType::LoadingForm);
    UIUtility::HideBlackMask(kBlackMaskDuration);
    AddBeginMovement();
    AddDrivingComponents();
    SoundUtility::PlayMatchSound(11);
    if (auto* match = NormalMatchLoadSystem::Get())
        match->EnableAiMovement(SettingUtility::FirstLevelAiSetting());
    racing = true;
    AddRaceSystems();
    // Lives only as long as the race: RaceEvaluation removes it.
    SystemEntry::AddSystem(std::make_unique<DevicePerformanceDetectSystem>());
    engine::UIFormLogic* hud = co_await UIUtility::OpenFormAsync(FormType::RaceMatchForm);
    if (!hud) Fail("the race display did not open");
    // The level is a literal because the launch enters this procedure only at race level 1.
    if (auto* report = ReportEventSystem::Get()) report->ReportRaceStart(1);
    // The steering guide follows the start sweep.
    while (raceCamera && raceCamera->ContainComponent(EntityComponentID::CameraMovementInRaceBegin))
        co_await engine::NextFrame{};
    if (auto* guide = GuideSystem::Get()) co_await guide->RaceControlGuideAsync();
}

void ProcedureFirstRace::OnLocalPlayerPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& args) {
    // The marker goes the first time the player leads; losing and regaining the lead does not
    // remove it again.
    if (args.place == 1 && !firstPlaceMarkerRemoved) {
        firstPlaceMarkerRemoved = true;
        RemoveFirstPlaceMarker();
    }
    // A lower place is better. With a setting of 2, third place does nothing while second and
    // first deploy the finish, and each further change within that range calls it again.
    if (args.place <= SettingUtility::GameSetting().firstRaceDeleteAheadOfPlayerRoadWhenPlayerInPlace)
        if (auto* match = NormalMatchLoadSystem::Get()) match->DeployFinishToAheadOfLocalPlayer();
}

void ProcedureFirstRace::RaceEvaluation() {
    SystemEntry::RemoveSystem(SystemID::DevicePerformanceDetectSystem);
    SoundUtility::PlayMatchSound(9);
    // The camera is checked first because the evaluation may find none.
    if (raceCamera) raceCamera->RemoveComponent(EntityComponentID::CameraMovementInRace);
    RaceProcedureSteps::RemoveAiNameLabels();
    if (auto* hud = UIUtility::GetForm<RaceMatchForm>(FormType::RaceMatchForm)) hud->HideAndClose();
    OpenResults(/*showAdButton=*/false);
}

}  // namespace game
